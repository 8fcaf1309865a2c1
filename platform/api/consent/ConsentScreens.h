#pragma once

#include <array>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"

namespace TessorinSDK {

class UserService;
class UserCentricsController;

// Whether the application's company name names the studio ("felsor", any letter case).
bool IsFelsorCompany();

// A privacy button that waits for the user service, then opens the consent SDK's first layer on
// click and shows its panel only in its privacy region (read once, at that moment).
class ConsentRegionButton : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::GameObject> panel;
    // The user service; the SDK's own when the scene leaves it unset.
    UserService* _userService = nullptr;

    // The listener is added and the panel placed.
    bool IsSetUp() const { return _isSetUp; }

protected:
    void Start() override;
    virtual void OnClick(UserCentricsController& controller) = 0;
    virtual bool IsInRegion(const UserCentricsController& controller) const = 0;

private:
    Engine::Routine WaitForUserService();
    UserService* FindService() const;
    bool _isSetUp = false;
};

class CPPAButton : public ConsentRegionButton {
protected:
    void OnClick(UserCentricsController& controller) override;
    bool IsInRegion(const UserCentricsController& controller) const override;
};

class GDPRButton : public ConsentRegionButton {
protected:
    void OnClick(UserCentricsController& controller) override;
    bool IsInRegion(const UserCentricsController& controller) const override;
};

class CPPAPanel : public Engine::Behaviour {
public:
    // Scene data, read by no operation.
    Engine::Ref<Engine::UI::Toggle> _toggleAnalytics;

    void Accept();
};

class TextClickablePrefab;

// The GDPR panel: three pages (toggles, details, links) found among its children by name.
class GDPRPanel : public Engine::Behaviour {
public:
    // Scene data, read by no operation.
    Engine::Ref<Engine::UI::Toggle> _toggleAnalytics;
    Engine::Ref<Engine::UI::Toggle> _toggleAds;
    Engine::Ref<Engine::UI::Text> _textMain;
    Engine::Ref<Engine::UI::Text> _textAnalytics;
    Engine::Ref<Engine::UI::Text> _textAds;
    Engine::Ref<Engine::UI::Text> _textLinks;
    Engine::Ref<Engine::UI::RectTransform> _rectTransformParent;
    Engine::TemplateRef<TextClickablePrefab> _buttonClickableTextPrefab;

    void Accept();
    void SetPage(int pageIndex);

    // Slot 0 toggles, 1 details, 2 links; none until the panel wakes.
    Engine::GameObject* Page(int slot) const;
    int CurrentPage() const { return _currentPage; }

protected:
    void Awake() override;

private:
    std::unique_ptr<std::array<Engine::Ref<Engine::GameObject>, 3>> _pages;
    int _currentPage = 0;
};

class GdprClickableLink : public Engine::Behaviour {
public:
    std::string url;
    void OnClick();
};

// The two studios' privacy-policy pages, a setting of the data folder
// ("assets/sdk/PrivacyPolicySettings.json").
class PrivacyPolicySettings : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "PrivacyPolicySettings";
    static constexpr const char* AssetPath = "sdk/PrivacyPolicySettings";
    static constexpr const char* kFelsorPolicyUrl = "https://www.felsor.com/privacy-policy";
    static constexpr const char* kSoftPolicyUrl = "https://www.felsorsoft.com/privacy-policy";

    std::string felsorPolicyUrl = kFelsorPolicyUrl;
    std::string softPolicyUrl = kSoftPolicyUrl;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("felsorPolicyUrl", felsorPolicyUrl).Field("softPolicyUrl", softPolicyUrl);
    }
    static void RegisterAssetType();
    // The data folder's asset, or the defaults without one.
    static std::shared_ptr<PrivacyPolicySettings> Load();
};

class PrivacyPolicyClickable : public Engine::Behaviour {
public:
    // Scene data: the two studios' policy pages.
    std::string felsorPolicyUrl = PrivacyPolicySettings::kFelsorPolicyUrl;
    std::string softPolicyUrl = PrivacyPolicySettings::kSoftPolicyUrl;

    std::string policyUrl;
    bool IsFelsor = false;

    void OnClick();

protected:
    void Awake() override;

private:
    const std::string& ChosenUrl() const { return IsFelsor ? felsorPolicyUrl : softPolicyUrl; }
    Engine::Ref<Engine::UI::Button> _btn;
};

class TextClickablePrefab : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> _text;
    std::string url;

    void OnClick();
    void SetText(const std::string& text);
    void SetUrl(const std::string& address) { url = address; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::UI::Button> _button;
};

// The support text: the studio's own, or the other one.
class TextMail : public Engine::Behaviour {
public:
    std::string tFelsor;
    std::string tSoft;

    void UpdateText();

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::UI::Text> _text;
};

} // namespace TessorinSDK
