/*
 * Checks qdkit's helpers for query strings, encodings, paths, directory walks and deletes, the
 * wait for a network, and app launching. The fixture gives each test a started application and a
 * scratch directory of its own, so file tests work on real files below root. Error lines are read
 * back through logs; started apps and opened store pages are read from the Externals classes.
 * Those records grow during a test, so the order of calls decides what the later comparisons
 * expect. The network test moves game time itself by stepping app.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Time.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/AppInfo.h"
#include "Externals/DeviceProfile.h"
#include "Externals/Reachability.h"
#include "Externals/SystemUrl.h"
#include "engine/EngineTesting.h"
#include "qdkit/AppInstallChecker.h"
#include "qdkit/EncryptionExt.h"
#include "qdkit/QDFiles.h"
#include "qdkit/QDNetworking.h"
#include "qdkit/UrlUtils.h"

namespace fs = std::filesystem;
using QDKit::QDFiles;

namespace {

class QDKitInputOutputTest : public EngineTesting::EngineTest {
protected:
    QDKitInputOutputTest() {
        app->Start();
        // The process id and test name keep concurrent runs and different tests apart, as in
        // "qdkit_io_4242_EncodingsRoundTrip".
        root = fs::temp_directory_path() / ("qdkit_io_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left files here. A path that does not exist
        // is no error for remove_all.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~QDKitInputOutputTest() override { fs::remove_all(root); }

    static void Write(const fs::path& file, const std::string& text) {
        // An ofstream does not create directories, so the parents must exist first.
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the tested code looks at the file.
        std::ofstream(file) << text;
    }

    fs::path root;
};

TEST_F(QDKitInputOutputTest, QueryStringsSkipMalformedPiecesWithAnErrorLine) {
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(QDKit::UrlUtils::ParseQueryString("?a=1&b=x%20y"), (Map{{"a", "1"}, {"b", "x y"}}));
    // The later of two equal keys wins. Keys are decoded as well as values, and a plain "+" stays
    // a plus instead of becoming a space.
    EXPECT_EQ(QDKit::UrlUtils::ParseQueryString("a=1&a=2&c%3D=%2B+"), (Map{{"a", "2"}, {"c=", "++"}}));
    EXPECT_TRUE(QDKit::UrlUtils::ParseQueryString("").empty());
    // Must come before the malformed strings below, whose error lines stay in the log. A wholly
    // empty query logs nothing, unlike an empty piece between two ampersands.
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Error).empty());

    // Splits into "a=1", "" and "b". The last two are dropped with one error line each, and the
    // good pair survives.
    EXPECT_EQ(QDKit::UrlUtils::ParseQueryString("a=1&&b"), (Map{{"a", "1"}}));
    // A second equals sign rejects the whole piece; it is not split at the first one.
    EXPECT_EQ(QDKit::UrlUtils::ParseQueryString("a=1=2"), Map{});
    EXPECT_EQ(
        logs.Messages(Engine::LogLevel::Error),
        (std::vector<std::string>{"[UrlUtils][ParseQueryString] Skipping malformed query pair: ",
                                  "[UrlUtils][ParseQueryString] Skipping malformed query pair: b",
                                  "[UrlUtils][ParseQueryString] Skipping malformed query pair: a=1=2"}));
}

TEST_F(QDKitInputOutputTest, EncodingsRoundTrip) {
    using QDKit::EncryptionExt;
    // The first three bytes make the sextets 62, 62, 63, 63, which are "++//", the two base64
    // characters that need escaping in a URL. The fourth byte forces "==" padding.
    const std::vector<uint8_t> bytes = {0xFB, 0xEF, 0xFF, 0x01};
    const std::string base64 = EncryptionExt::ToStringBase64(bytes);
    EXPECT_EQ(base64, "++//AQ==");
    const std::string friendly = EncryptionExt::ToUrlFriendly(base64);
    // Padding stays unescaped.
    EXPECT_EQ(friendly, "%2B%2B%2F%2FAQ==");
    EXPECT_EQ(EncryptionExt::FromUrlFriendly(friendly), base64);
    // Only the upper-case escapes are turned back; lower-case ones pass through unchanged.
    EXPECT_EQ(EncryptionExt::FromUrlFriendly("%2b%2f"), "%2b%2f");
    EXPECT_EQ(EncryptionExt::ToBytesFromBase64String(base64), bytes);
    EXPECT_TRUE(EncryptionExt::ToBytesFromBase64String("not base64!").empty());

    EXPECT_EQ(EncryptionExt::FromStringToBytes("h\xC3\xA9"), (std::vector<uint8_t>{'h', 0xC3, 0xA9}));
    EXPECT_EQ(EncryptionExt::FromBytesToString({'h', 0xC3, 0xA9}), "h\xC3\xA9");
    // 0xFF cannot occur in UTF-8 and 0xC3 lacks its second byte, so each becomes U+FFFD, encoded
    // as EF BF BD.
    EXPECT_EQ(EncryptionExt::FromBytesToString({'a', 0xFF, 0xC3}), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(QDKitInputOutputTest, PathsWithoutTheirExtension) {
    // Only the last extension goes, a dot in a directory name does not count, and a trailing dot
    // is kept.
    const std::pair<const char*, const char*> cases[] = {{"dir.d/file", "dir.d/file"},
                                                         {"a/b.txt", "a/b"},
                                                         {"a/b.tar.gz", "a/b.tar"},
                                                         {"b.", "b."},
                                                         {"plain", "plain"}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(QDFiles::GetWithoutExtension(path), expected) << path;
}

TEST_F(QDKitInputOutputTest, HandlesFilesBeforeSubdirectoriesAndChildrenBeforeTheirDirectory) {
    // Written before a.txt, so the expected order cannot come from the order of creation.
    Write(root / "top" / "b.txt", "b");
    Write(root / "top" / "a.txt", "a");
    Write(root / "top" / "sub" / "c.txt", "c");
    Write(root / "top" / "sub" / "deeper" / "d.txt", "d");
    std::vector<std::string> seen;
    const auto relative = [this](const fs::path& p) {
        return fs::relative(p, root / "top").generic_string();
    };
    QDFiles::HandleRecursively(
        {root / "top"}, [&](const QDFiles::FileInfo& f) { seen.push_back("file " + relative(f.path)); },
        [&](const QDFiles::DirectoryInfo& d) { seen.push_back("dir " + relative(d.path)); });
    // A directory is reported after its contents, which would let a callback remove it once empty.
    // The starting directory itself is not reported.
    EXPECT_EQ(seen, (std::vector<std::string>{"file a.txt", "file b.txt", "file sub/c.txt",
                                              "file sub/deeper/d.txt", "dir sub/deeper", "dir sub"}));
    // A missing start is passed over, even with null callbacks; an exception here would fail the
    // test.
    QDFiles::HandleRecursively({root / "missing"}, nullptr, nullptr);

    // With true the last component is a file name, so only its parents are made; with false,
    // below, it becomes a directory too.
    QDFiles::PrepareDirectories((root / "made" / "x" / "file.bin").string(), true);
    EXPECT_TRUE(fs::is_directory(root / "made" / "x"));
    EXPECT_FALSE(fs::exists(root / "made" / "x" / "file.bin"));
    QDFiles::PrepareDirectories((root / "made" / "y" / "z").string(), false);
    EXPECT_TRUE(fs::is_directory(root / "made" / "y" / "z"));
}

TEST_F(QDKitInputOutputTest, RecursiveDeleteNeverFollowsALink) {
    Write(root / "outside" / "keep.txt", "keep");
    Write(root / "victim" / "file.txt", "x");
    Write(root / "victim" / "sub" / "inner.txt", "x");
    // Both a directory link and a file link lead out of the tree, so following either one would
    // endanger keep.txt.
    fs::create_directory_symlink(root / "outside", root / "victim" / "sub" / "linked");
    fs::create_symlink(root / "outside" / "keep.txt", root / "victim" / "filelink");
    Write(root / "victim.meta", "meta");

    QDFiles::DeleteDirectoryRecursively((root / "victim").string());
    // symlink_status looks at the entry itself; a plain exists follows links and would miss one
    // left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "victim")));
    EXPECT_FALSE(fs::exists(root / "victim.meta"));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));

    // A link given as the directory: the link goes, not what it points at.
    fs::create_directory_symlink(root / "outside", root / "alias");
    QDFiles::DeleteDirectoryRecursively((root / "alias").string());
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "alias")));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));

    // A missing directory changes nothing, its ".meta" included.
    Write(root / "gone.meta", "meta");
    QDFiles::DeleteDirectoryRecursively((root / "gone").string());
    EXPECT_TRUE(fs::exists(root / "gone.meta"));
}

TEST_F(QDKitInputOutputTest, WaitingCallersRunInOrderAtTheFirstCheckThatFindsANetwork) {
    Externals::Reachability::SetReachable(false);
    std::vector<int> ran;
    EXPECT_FALSE(QDKit::NetworkManager::isInternetConnectionAvailable());
    // Registered at 0 s; the next two join at 1 s, one of them through NetworkManager, and all
    // share one queue.
    QDKit::QDNetworking::WaitInternetConnection([&] { ran.push_back(1); });
    app->RunFrames(4, 0.25f);
    QDKit::QDNetworking::WaitInternetConnection([&] { ran.push_back(2); });
    QDKit::NetworkManager::WaitInternetConnection([&] { ran.push_back(3); });
    // Steps of 0.25 are exact in binary, so game time reaches 7 s without rounding drift.
    while (Engine::Time::GameTime() < 7.0f)
        app->Step(0.25f);
    // The network's return does not itself wake the callers; they wait for the next check.
    Externals::Reachability::SetReachable(true);
    app->RunFrames(8, 0.25f); // to 9 s
    EXPECT_TRUE(ran.empty());
    app->RunFrames(8, 0.25f); // past the check at 10 s
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // With a network present the callback runs before the call returns, so no frame is stepped.
    QDKit::QDNetworking::WaitInternetConnection([&] { ran.push_back(4); });
    EXPECT_EQ(ran.back(), 4);
}

class AppLaunchTest : public QDKitInputOutputTest {};

TEST_F(AppLaunchTest, TheDeviceProfileListsInstalledAppsAndTheStoreHostIsASetting) {
    // Without the reset, the new Application would be constructed while the old one still existed,
    // since assignment destroys the old one last.
    app.reset();
    app = std::make_unique<Engine::Application>();
    app->Start();
    Write(root / "profile.json", R"({"android": {"installedPackages": ["com.other.app"]}})");
    ASSERT_TRUE(Externals::DeviceProfile::Load(root / "profile.json"));
    using QDKit::AppInstallChecker;

    EXPECT_TRUE(AppInstallChecker::CheckAppInstallation("com.other.app"));
    EXPECT_FALSE(AppInstallChecker::CheckAppInstallation("com.absent.app"));

    // With false as the second argument, an absent app neither starts nor opens the store.
    EXPECT_FALSE(AppInstallChecker::Launch("com.absent.app", false));
    EXPECT_TRUE(Externals::SystemUrl::Opened().empty());
    EXPECT_TRUE(Externals::AndroidRuntime::Local()->Started().empty());

    // An installed app starts directly; the store is only the fallback.
    EXPECT_TRUE(AppInstallChecker::Launch("com.other.app", true));
    ASSERT_EQ(Externals::AndroidRuntime::Local()->Started().size(), 1u);
    EXPECT_EQ(Externals::AndroidRuntime::Local()->Started()[0].package, "com.other.app");
    EXPECT_TRUE(Externals::SystemUrl::Opened().empty());

    // The store page opens, yet the result is false because the app did not start.
    EXPECT_FALSE(AppInstallChecker::Launch("com.absent.app", true));
    // A refused start of an installed app falls back to the store in the same way.
    Externals::AndroidRuntime::Local()->FailStarts("refused");
    EXPECT_FALSE(AppInstallChecker::Launch("com.other.app", true));
    // An empty id stands for this program's own identifier.
    AppInstallChecker::OpenStore("");
    // The trailing slash is not doubled in the built address, and the new host affects only later
    // openings.
    AppInstallChecker::SetStoreHost("https://apps.test/");
    // The id is escaped, "&" to %26 and "=" to %3D, so it cannot add a parameter to the query.
    QDKit::AndroidAppStarter::StartApplication("com.absent&x=1");
    EXPECT_EQ(Externals::SystemUrl::Opened(),
              (std::vector<std::string>{"https://store.example.com/store/apps/details?id=com.absent.app",
                                        "https://store.example.com/store/apps/details?id=com.other.app",
                                        std::string("https://store.example.com/store/apps/details?id=") +
                                            Externals::AppInfo::Identifier(),
                                        "https://apps.test/store/apps/details?id=com.absent%26x%3D1"}));
}

} // namespace
