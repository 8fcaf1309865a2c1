/*
 * Sends the four offer calls: listing offer types, listing the user's offers, creating one and
 * changing its state. Each public method builds a protobuf request, stamps it with the same
 * identity fields through FillIdentity and hands it to PostOfferCall, which writes it as JSON and
 * starts the post. Replies of the first three pass through ParseThen, which turns the raw text
 * into a typed message before onSuccess sees it; the state change reports success without parsing.
 * Requests are built at once from the identity values the client holds at that moment, so those
 * values need to be set before calling.
 */
#include <memory>
#include <stdexcept>

#include "Engine/Debug.h"
#include "api/TNAPI.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace TessorinApi {

namespace gameapi = tessorin::gameapi;
namespace offers = tessorin::gameapi::offers;

namespace {

using EmptyRequest = Requests::Empty::EmptyRequest;

constexpr const char* kGetOffersPath = "/android/offers/v2/get-offers";
constexpr const char* kGetUserOffersPath = "/android/offers/v2/get-user-offers";
constexpr const char* kCreateUserOfferPath = "/android/offers/v2/create-user-offer";
constexpr const char* kUpdateUserOfferStatePath = "/android/offers/v2/update-user-offer-state";

// A template because the generated request classes share these setters by name only, not through a
// common base. A new request type must have the same field names to compile here.
template <class Request>
void FillIdentity(Request& request, const TNAPI& client, const std::string& packageId,
                  const std::string& gameVersion, const std::string& sdkVersion) {
    // mutable_user_id creates the nested user message on first use and returns a pointer owned by
    // the request, so nothing is freed here.
    auto* user = request.mutable_user_id();
    // Calling a mutable_ accessor marks the nested message as present, so an id that is empty is
    // still set, with an empty value, instead of being left out.
    user->mutable_idfa()->set_value(client.Idfa());
    user->mutable_idfv()->set_value(client.Idfv());
    user->mutable_user_id()->set_value(client.UserId());
    request.set_package_id(packageId);
    request.set_game_version(gameVersion);
    request.mutable_sdk_version()->set_value(sdkVersion);
}

// Posts `body`; the raw reply goes to `onReply`, a failed request's error text to onError.
void PostOfferCall(TNAPI& client, const char* path, const google::protobuf::Message& body,
                   gameapi::JsonWrite mode, int attempts, std::function<void(std::string)> onReply,
                   TNAPI::OfferErrorCallback onError) {
    std::string json;
    // A write failure reaches onError before this function returns, and no request is started.
    // Callers must be ready for the callback to run inside their own call.
    if (auto written = gameapi::WriteJson(body, json, mode); !written) {
        if (onError) onError(written.Error());
        return;
    }
    auto helper = std::make_shared<Requests::WebRequestHelper<EmptyRequest, std::string>>(
        client.ApiBaseUrl(), client.Credentials());
    // The attempt count comes from the caller: GetAvailableOfferTypes passes 2, the other three
    // calls pass 1.
    helper->WithRetries(attempts);
    client.StartCoroutine(helper->PerformPostRequestCoroutine(path, EmptyRequest{}, json, std::move(onReply),
                                                              [onError](const std::string& error) {
                                                                  if (onError) onError(error);
                                                              }));
}

// Parses the reply and calls onSuccess in one guarded step: a parse failure and a failure
// thrown by onSuccess both reach onError as `label` and the message.
template <class Reply>
std::function<void(std::string)> ParseThen(std::string label, std::function<void(const Reply&)> onSuccess,
                                           TNAPI::OfferErrorCallback onError) {
    // onError is copied, not moved out of the caller's hands, because the same callback also
    // serves request failures in PostOfferCall.
    return [label = std::move(label), onSuccess = std::move(onSuccess), onError](std::string body) {
        try {
            // The reply lives only for this call, so onSuccess must copy whatever it wants to keep
            // beyond its return.
            Reply reply;
            if (auto parsed = gameapi::ParseJson(body, reply, gameapi::JsonRead::IgnoreUnknownFields);
                !parsed)
                throw std::runtime_error(parsed.Error());
            // A missing onSuccess does not skip the parse, so a malformed reply is still reported
            // through onError.
            if (onSuccess) onSuccess(reply);
        } catch (...) {
            // With the label "[GetOffers] Parse error: " and the message "bad field", onError
            // receives "[GetOffers] Parse error: bad field".
            if (onError) onError(label + Engine::ExceptionMessage(std::current_exception()));
        }
    };
}

} // namespace

void TNAPI::GetAvailableOfferTypes(std::function<void(const offers::GetOffersResponse&)> onSuccess,
                                   OfferErrorCallback onError) {
    offers::GetOffersRequest request;
    FillIdentity(request, *this, packageId, gameVersion, sdkVersion);
    // onError is used twice in one call and must be copied both times: the order in which
    // arguments are evaluated is unspecified, so moving it into one could leave the other empty.
    PostOfferCall(*this, kGetOffersPath, request, gameapi::JsonWrite::Default, 2,
                  ParseThen("[GetOffers] Parse error: ", std::move(onSuccess), onError), onError);
}

void TNAPI::GetAvailableUserOffers(std::function<void(const offers::GetUserOffersResponse&)> onSuccess,
                                   OfferErrorCallback onError) {
    offers::GetUserOffersRequest request;
    FillIdentity(request, *this, packageId, gameVersion, sdkVersion);
    PostOfferCall(*this, kGetUserOffersPath, request, gameapi::JsonWrite::Default, 1,
                  ParseThen("[GetUserOffers] Parse error: ", std::move(onSuccess), onError), onError);
}

void TNAPI::CreateNewUserOffer(int offerId,
                               std::function<void(const offers::CreateUserOfferResponse&)> onSuccess,
                               OfferErrorCallback onError) {
    offers::CreateUserOfferRequest request;
    FillIdentity(request, *this, packageId, gameVersion, sdkVersion);
    request.set_offer_id(offerId);
    PostOfferCall(*this, kCreateUserOfferPath, request, gameapi::JsonWrite::Default, 1,
                  ParseThen("[CreateUserOffer] Parse error: ", std::move(onSuccess), onError), onError);
}

void TNAPI::UpdateUserOfferState(int offerId, offers::OfferAction action, std::function<void()> onSuccess,
                                 OfferErrorCallback onError) {
    offers::UpdateUserOfferStateRequest request;
    FillIdentity(request, *this, packageId, gameVersion, sdkVersion);
    request.set_offer_id(offerId);
    request.set_offer_action(action);
    // Written with default values, so a DISMISS action (0) is sent by name. The reply is not read.
    PostOfferCall(
        *this, kUpdateUserOfferStatePath, request, gameapi::JsonWrite::WithDefaultValues, 1,
        [onSuccess = std::move(onSuccess)](std::string) {
            // Runs once the helper delivers a reply, whatever text it holds. Anything the server
            // says in the body does not reach the caller.
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

} // namespace TessorinApi
