// The sandbox's stored status profiles as it reads them back from its state file.
// Input: a first byte whose bit 0 picks where the rest is stored: 0 as a user's status profile,
// 1 as the profile new users start with. Then the sandbox opens the file, answers that user's
// status request, writes the profile back and opens the file again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <google/protobuf/stubs/logging.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "Engine/Debug.h"
#include "ScratchDir.h"
#include "ServerCore.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-status.pb.h"

namespace {

std::filesystem::path g_dir;
std::string g_statusBody;
const char* const kUserId = "u-stored";
const char* const kPackage = "com.example.stored";

void Exec(sqlite3* db, const char* sql, const std::string& value) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) __builtin_trap();
    sqlite3_bind_text(stmt, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) __builtin_trap();
    sqlite3_finalize(stmt);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    google::protobuf::SetLogHandler(nullptr);
    g_dir = MakeScratchDir("sandbox_state_fuzz");
    tessorin::gameapi::status::GameStatusRequest request;
    request.set_package_id(kPackage);
    request.mutable_user()->mutable_idfv()->set_value("idfv-stored");
    request.mutable_user()->mutable_user_id()->set_value(kUserId);
    if (!tessorin::gameapi::WriteJson(request, g_statusBody)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool asDefault = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto file = g_dir / "sandbox.sqlite3";
    std::filesystem::remove(file);
    { Sandbox::GameState schema(g_dir); } // makes the tables as the sandbox does

    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) __builtin_trap();
    if (asDefault)
        Exec(db, "INSERT INTO settings (key, value) VALUES ('default_status', ?1)", text);
    else
        Exec(db,
             "INSERT INTO users (user_id, package_id, idfv, idfa, first_launches, status_requests, status) "
             "VALUES ('u-stored', 'com.example.stored', 'idfv-stored', '', 1, 1, ?1)", // kUserId, kPackage
             text);
    sqlite3_close(db);

    Sandbox::StatusProfile read;
    std::string userId;
    {
        // Whatever the file holds, the sandbox opens it: a profile it cannot read is only logged.
        Sandbox::ServerCore core("sandbox:sandbox", g_dir, 0);
        Sandbox::Request request;
        request.method = "POST";
        request.target = "/android/status/v2";
        request.headers.emplace_back("Authorization", "Basic " + Sandbox::EncodeBase64("sandbox:sandbox"));
        request.body = g_statusBody;
        const Sandbox::Decision decision = core.Handle(std::move(request));
        // The stored game variables may be no JSON object: that is the sandbox's 500, nothing worse.
        if (decision.reply.status != 200 && decision.reply.status != 500) __builtin_trap();
        if (!nlohmann::json::accept(decision.reply.body)) __builtin_trap();
        // The stored user, or the one the request made from the stored default.
        const auto users = core.state.Users();
        if (users.size() != 1 || (!asDefault && users[0].userId != kUserId)) __builtin_trap();
        userId = users[0].userId;
        read = users[0].status;
        if (asDefault && !(core.state.DefaultStatus() == read)) __builtin_trap();
        // What is written back reads back the same.
        if (!(Sandbox::GameState::ProfileFromJson(Sandbox::GameState::ProfileToJson(read)) == read))
            __builtin_trap();
    }
    Sandbox::GameState reopened(g_dir);
    const auto user = reopened.FindUser(userId);
    if (!user || !(user->status == read)) __builtin_trap();
    return 0;
}
