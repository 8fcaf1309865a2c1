#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "api/identifiers/UserIdGetters.h"
#include "api/requests/OrderedStringMap.h"

namespace TessorinSDK {

// The three device identifiers every game-API request carries: the platform user id, the
// app-set id and the advertising id. Started once by the user service; the getters answer later.
class UserIdController : public Engine::Behaviour {
public:
    UserIdController() = default;
    // A template's copy starts without getters: they are made by Init.
    UserIdController(const UserIdController& other)
        : Engine::Behaviour(other), OnSet(other.OnSet), _isConsentTessorinGmbh(other._isConsentTessorinGmbh) {
    }
    UserIdController& operator=(const UserIdController&) = delete;

    Engine::Event<> OnSet;

    QDKit::UserId::IUserIdGettable* GetterContentReader() const { return _contentReader.get(); }
    QDKit::UserId::IUserIdGettable* GetterAppsetUserId() const { return _appset.get(); }
    QDKit::UserId::IUserIdGettable* GetterGaidUserId() const { return _gaid.get(); }
    // Content reader, advertising id, app-set id; none before Init.
    const std::optional<std::vector<QDKit::UserId::IUserIdGettable*>>& Identifiers() const {
        return _identifiers;
    }
    bool IsConsentTessorinGmbh() const { return _isConsentTessorinGmbh; }

    void Init(bool isConsentTessorinGmbh);

    // The platform user id as received; none before an answer.
    std::optional<std::string> UserId() const;
    std::optional<std::string> AppSetId() const;
    std::optional<std::string> Idfv() const { return AppSetId(); }
    // The advertising id when valid, else the empty text.
    std::string Gaid() const;
    std::string IDFA() const { return Gaid(); }
    bool IsAdsAllowedByUserid() const;
    bool IsGettersDone() const;

    bool IsHasAnyValidId() const;
    bool GetIsReady() const { return IsGettersDone(); }
    // False for none, the empty text, or only blanks, "-" and "0" (a device with limited ad tracking).
    static bool IsIdValid(const std::optional<std::string>& id);
    static std::string GetValueWithIdCheck(const QDKit::UserId::IUserIdGettable* getter);

    // Entries in the order they were added, as the requests that carry them write them.
    using IdentifierList = OrderedStringMap;
    IdentifierList GetIdentifiers(bool isOldGaidName, bool isUserIdUnderscore) const;

    // ">$UserIdGetter: <msg> <isSenditiveData> <isForced>" to the engine log.
    static void Log(const std::string& msg, bool isSenditiveData, bool isForced);

    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

protected:
    // The SDK root's own report that it is fully initialized; focus regains wait for it.
    virtual bool IsSdkInitialized() const;

private:
    std::unique_ptr<QDKit::UserId::ContentReaderUserid> _contentReader;
    std::unique_ptr<QDKit::UserId::AppsetUserId> _appset;
    std::unique_ptr<QDKit::UserId::GaidUserId> _gaid;
    std::optional<std::vector<QDKit::UserId::IUserIdGettable*>> _identifiers;
    bool _isConsentTessorinGmbh = false;
};

} // namespace TessorinSDK
