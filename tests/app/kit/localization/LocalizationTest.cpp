// The translation table read from its CSV resource, the fallbacks of a lookup, the choice of the
// language among the enabled ones, the localizers and the shipped table.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "Externals/DeviceInfo.h"
#include "kit/core/Helper.h"
#include "kit/core/LocalizationSource.h"
#include "kit/localization/KitLocalizationSource.h"
#include "kit/localization/LanguageChangerDropdown.h"
#include "kit/localization/LanguageController.h"
#include "kit/localization/LocalizationController.h"
#include "kit/localization/LocalizationSerializer.h"
#include "kit/localization/Localizators.h"

using namespace FelsorSDK::Localization;

namespace {

using Cells = std::vector<std::string>;

// An Application over a data folder of its own, holding the kit's localization resources.
class LocalizationTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests running side by side do not
    // share files, and a leftover folder of the same name is removed first. The device language is
    // fixed to English so that results do not depend on the machine.
    LocalizationTest() {
        Engine::Debug::SetStderrEnabled(false);
        root = std::filesystem::temp_directory_path() /
               ("localization-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "QDLocalization");
        Externals::DeviceInfo::Facts facts;
        facts.systemLanguage = "English";
        Externals::DeviceInfo::Set(facts);
    }
    ~LocalizationTest() override {
        // The application goes first, while its folder still exists. The localization source and
        // the resource root are global, so both are cleared before the next test; a root left in
        // place would name a deleted folder.
        app.reset();
        Utils::LocalizationSource::Current.reset();
        Engine::Resources::SetRoot({});
        std::filesystem::remove_all(root);
        Engine::Debug::SetStderrEnabled(true);
    }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Start runs. Opening it truncates the file, which lets the loops below rewrite it for
        // each case, and binary mode keeps line breaks as given.
        std::ofstream(root / "QDLocalization" / name, std::ios::binary) << text;
    }
    // Starts on the files written so far, with the device speaking `device`.
    void Start(const std::string& device = "English") {
        Engine::ApplicationOptions options;
        options.resourcesDir = root;
        // The old application is destroyed before the new one is built; a plain assignment would
        // construct the second while the first was still alive.
        app.reset();
        app = std::make_unique<Engine::Application>(options);
        Engine::Resources::SetRoot(root);
        Externals::DeviceInfo::Facts facts;
        facts.systemLanguage = device;
        // Set before the application starts, so that the device language is already there when the
        // first choice of language is made.
        Externals::DeviceInfo::Set(facts);
        app->Start();
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::Application> app;
};

TEST(LocalizationCsvTest, CellsReadAsQuotedAndDoubledQuotesSay) {
    struct Case {
        const char* line;
        Cells cells;
    };
    // Doubled quotes are taken as a pair before a single quote is read as a delimiter, inside or
    // outside a quoted cell, so four quotes in a row give two quote characters. A single quote may
    // open or close in the middle of a cell: a"b"c reads as abc. An empty cell counts in the
    // middle of a line but is dropped at its end, and a carriage return stays in the text.
    const Case cases[] = {
        {"key,Hello,Privet", {"key", "Hello", "Privet"}},
        {R"(key,Hi,"Hello, world")", {"key", "Hi", "Hello, world"}},
        {R"(key,"say ""hi""",x)", {"key", "say \"hi\"", "x"}},
        {R"(key,x,say ""hi"")", {"key", "x", "say \"hi\""}},
        {R"(key,"""")", {"key", "\"\""}},
        {"key,,Hi", {"key", "", "Hi"}},
        {"key,Hi,", {"key", "Hi"}},
        {"key,Hi\r", {"key", "Hi\r"}},
        {"", {}},
        {R"(a"b"c,d)", {"abc", "d"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationSerializer::ReadCsvLine(c.line), c.cells) << c.line;
}

TEST(LocalizationCsvTest, TheTableReadsLanguagesRowsAndLineBreaks) {
    // Header names match whatever their case, and a blank line is skipped. A line break inside
    // quotes belongs to the cell, and a backslash followed by n becomes a line break in a text but
    // stays as written in a key.
    const Translations table =
        LocalizationSerializer::LoadTranslationCsv("key,english,RUSSIAN,Klingon\n"
                                                   "hello,Hello,Privet,Qapla\n"
                                                   "\n"
                                                   "comma,\"One, two\",\"Raz, dva\"\n"
                                                   "multi,\"two\nlines\",escaped\\nbreak\n"
                                                   "a\\nkey,x\n"
                                                   "empty,,Hi\n");
    // Asserted rather than expected, because the checks below index the three languages.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].first, SystemLanguage::English);
    EXPECT_EQ(table[1].first, SystemLanguage::Russian);
    EXPECT_EQ(table[2].first, SystemLanguage::Unknown) << "a name outside the numbering";
    using Texts = LanguageTexts;
    EXPECT_EQ(table[0].second, (Texts{{"hello", "Hello"},
                                      {"comma", "One, two"},
                                      {"multi", "two\nlines"},
                                      {"a\\nkey", "x"},
                                      {"empty", ""}}));
    // The row for the key a\nkey has a single text, so Russian gets no entry for it. That differs
    // from English under the key empty, where the cell is present and stored as an empty text.
    EXPECT_EQ(
        table[1].second,
        (Texts{{"hello", "Privet"}, {"comma", "Raz, dva"}, {"multi", "escaped\nbreak"}, {"empty", "Hi"}}));
    EXPECT_EQ(table[2].second, (Texts{{"hello", "Qapla"}}));
}

TEST(LocalizationCsvTest, TheWrittenTableReadsBackTheSame) {
    Engine::Application app;
    Translations table = {
        {SystemLanguage::English,
         {{"plain", "Hi"}, {"comma", "a, b"}, {"quote", "say \"hi\""}, {"lines", "1\n2"}}},
        {SystemLanguage::Russian, {{"plain", "Privet"}}},
    };
    // The call also changes its argument: each language is filled up with the keys it lacks.
    // Russian starts with one text and has four afterwards.
    const std::string csv = LocalizationSerializer::SerealizeToCsv(table);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), ",English,Russian");
    EXPECT_EQ(csv.substr(csv.size() - 2), "\n\n") << "the text ends with an empty line";
    // The missing texts were added empty.
    ASSERT_EQ(table[1].second.size(), 4u);
    // English comes back whole, but the rows comma, quote and lines end with Russian's empty cell,
    // which reading drops. Only plain survives for Russian, so the round trip loses the empty
    // texts that writing added.
    const Translations back = LocalizationSerializer::LoadTranslationCsv(csv);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].second, table[0].second);
    EXPECT_EQ(back[1].second, (LanguageTexts{{"plain", "Privet"}}))
        << "a row's empty final cells are dropped";
}

TEST_F(LocalizationTest, ALookupFallsBackToTheDefaultLanguageThenToNothing) {
    // Each row sets up one path of the lookup: hello has both texts, short has no Russian cell,
    // and blank has an empty English cell followed by a Russian text.
    Write("langs.csv", ",English,Russian\n"
                       "hello,Hello,Privet\n"
                       "short,Only English\n"
                       "blank,,Pusto\n");
    Start();
    EXPECT_EQ(LocalizationController::GetLocalizedString("hello", SystemLanguage::Russian), "Privet");
    EXPECT_EQ(LocalizationController::GetLocalizedString("short", SystemLanguage::Russian), "Only English");
    // IsExist looks at the requested language alone, so it says no where GetLocalizedString has
    // just found the English text.
    EXPECT_FALSE(LocalizationController::IsExist("short", SystemLanguage::Russian));
    EXPECT_EQ(LocalizationController::GetLocalizedString("blank", SystemLanguage::English), "")
        << "an empty cell is a text: no fallback";
    EXPECT_TRUE(LocalizationController::IsExist("blank", SystemLanguage::English));
    EXPECT_EQ(LocalizationController::GetLocalizedString("hello", SystemLanguage::French), "Hello");
    const LocalizedString missing = LocalizationController::GetLocalized("missing", SystemLanguage::Russian);
    // When no language has the key, the result names the default language, not the Russian that
    // was asked for.
    EXPECT_EQ(missing.language, SystemLanguage::English);
    EXPECT_EQ(missing.value, "");
    EXPECT_EQ(LocalizationController::Keys(), (std::vector<std::string>{"hello", "short", "blank"}));
    EXPECT_EQ(LocalizationController::Languages(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Russian}));

    // The package that Helper asks: the selected language, the default one, else the term itself.
    KitLocalizationSource::Install();
    EXPECT_EQ(Utils::Helper::TryGetLocalize("hello"), "Hello");
    // No resource lists the enabled languages here, so only the default is enabled, and Russian
    // has to be added before SetLanguage will accept it.
    LanguageController::setLanguagesEnabled({SystemLanguage::English, SystemLanguage::Russian});
    Utils::Helper::SetLanguage("Russian");
    EXPECT_EQ(LanguageController::languageSelected(), SystemLanguage::Russian);
    EXPECT_EQ(Utils::Helper::TryGetLocalize("hello"), "Privet");
    EXPECT_EQ(Utils::Helper::TryGetLocalize("short"), "Only English");
    // For an unknown key the caller's default text comes before the key itself, which is returned
    // only when no default is given.
    EXPECT_EQ(Utils::Helper::TryGetLocalize("missing", "Default"), "Default");
    EXPECT_EQ(Utils::Helper::TryGetLocalize("missing"), "missing");
    Utils::Helper::SetLanguage("French");
    EXPECT_EQ(LanguageController::languageSelected(), SystemLanguage::Russian) << "not enabled: no change";
    Utils::Helper::SetLanguage("English-US");
    EXPECT_EQ(LanguageController::languageSelected(), SystemLanguage::English) << "the region part dropped";

    // What the menu's language buttons read: the current language and the enabled ones by name.
    auto& source = *Utils::LocalizationSource::Current;
    EXPECT_EQ(source.CurrentLanguage(), "English");
    EXPECT_EQ(source.Languages(), (std::vector<std::string>{"English", "Russian"}));
    Utils::Helper::SetLanguage("Russian");
    EXPECT_EQ(source.CurrentLanguage(), "Russian");
}

TEST_F(LocalizationTest, AMissingTableIsAnErrorAndLeavesEveryTextEmpty) {
    Start();
    // The capture opens after Start, so the error it holds comes from the lookup below and not
    // from starting up.
    Engine::LogCapture logs;
    EXPECT_EQ(LocalizationController::GetLocalizedString("hello"), "");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Can't load langs.csv!"));
    EXPECT_TRUE(LocalizationController::Languages().empty());
    // The languages of the table and the enabled languages are kept apart: the first list is empty
    // without a table, while the second still holds the default.
    EXPECT_EQ(LanguageController::languageDefault(), SystemLanguage::English);
    EXPECT_EQ(LanguageController::languagesEnabled(), std::vector<SystemLanguage>{SystemLanguage::English});
}

TEST_F(LocalizationTest, TheDefaultLanguageComesFromItsResource) {
    // The resource holds a language's number, not its name: 30 is Russian, with surrounding white
    // space and a plus sign accepted. The word Russian is not a number, so the default stays
    // English.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"30", SystemLanguage::Russian},
        {" +30\n", SystemLanguage::Russian},
        {"Russian", SystemLanguage::English},
        {"", SystemLanguage::English},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Write("languageSelected.txt", text);
        // A new application for each pass makes the default be read again from the file just
        // written.
        Start();
        EXPECT_EQ(LanguageController::languageDefault(), expected);
        EXPECT_EQ(LanguageController::languagesEnabled(), std::vector<SystemLanguage>{expected})
            << "without its resource, only the default is enabled";
    }
}

TEST_F(LocalizationTest, TheFirstLaunchTakesTheDeviceLanguageOnlyWhenItIsEnabled) {
    struct Case {
        const char* device;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"Russian", SystemLanguage::Russian},
        {"Belarusian", SystemLanguage::English}, // substitutes apply to writes, not to this choice
        {"Japanese", SystemLanguage::English},
    };
    // The list holds language numbers: 10 is English and 30 is Russian.
    Write("languagesEnabled.json", R"({"langs": [10, 30]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        Start(c.device);
        // Reading the selection is enough to make the first choice and store it, as the next check
        // shows. The choice stored in one pass does not carry over: the second case starts after
        // Russian was stored and still gets English.
        EXPECT_EQ(LanguageController::languageSelected(), c.expected);
        // The fallback of -1 is no language, so a choice that was never stored cannot pass as one.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("LocalizationSelected", -1), static_cast<int>(c.expected));
    }
    // A stored choice stays, enabled or not, until the next write.
    Start("Russian");
    // Stored before anything in this run has read the selection, so it stands for a choice from an
    // earlier launch. French is not in the enabled list and is still returned.
    Engine::PlayerPrefs::SetInt("LocalizationSelected", static_cast<int>(SystemLanguage::French));
    EXPECT_EQ(LanguageController::languageSelected(), SystemLanguage::French);
}

// Every language of the numbering has a locale that the device reads as it.
TEST(LocalizationDeviceLanguageTest, EveryLanguageHasALocaleThatMapsToIt) {
    // The position in this array is the language's number, so the order must follow the
    // enumeration: en_US stands at 10, ru_RU at 30 and uk_UA at 38. A bare zh, zh_CN and zh_TW are
    // three separate languages.
    const char* locales[] = {
        "af_ZA", "ar_EG", "eu_ES", "be_BY", "bg_BG", "ca_ES", "zh",    "cs_CZ", "da_DK", "nl_NL", "en_US",
        "et_EE", "fo_FO", "fi_FI", "fr_FR", "de_DE", "el_GR", "he_IL", "hu_HU", "is_IS", "id_ID", "it_IT",
        "ja_JP", "ko_KR", "lv_LV", "lt_LT", "nb_NO", "pl_PL", "pt_PT", "ro_RO", "ru_RU", "sr_RS", "sk_SK",
        "sl_SI", "es_ES", "sv_SE", "th_TH", "tr_TR", "uk_UA", "vi_VN", "zh_CN", "zh_TW", "hi_IN",
    };
    // Unknown comes right after the last real language, so its value is their count. A language
    // added to the enumeration without a locale here stops the test at this line.
    ASSERT_EQ(std::size(locales), static_cast<size_t>(SystemLanguage::Unknown));
    for (size_t code = 0; code < std::size(locales); ++code)
        EXPECT_EQ(LocalizationSerializer::GetSystemLanguageFromString(
                      Externals::DeviceInfo::LanguageOfLocale(locales[code])),
                  static_cast<SystemLanguage>(code))
            << locales[code];
}

TEST_F(LocalizationTest, AWrittenLanguageThatIsNotEnabledIsReplaced) {
    struct Case {
        const char* name;
        const char* enabled;
        SystemLanguage written;
        SystemLanguage selected;
        std::vector<SystemLanguage> enabledAfter;
    };
    using L = SystemLanguage;
    // The cases follow the order in which a replacement is sought: the language itself, its
    // substitute, the default, then the first enabled one. With 30 and 10 enabled, French becomes
    // English although Russian is listed first; with 30 and 38, English is not enabled and Russian
    // is taken. An empty list ends up holding the default alone.
    const Case cases[] = {
        {"enabled", "[10, 30]", L::Russian, L::Russian, {L::English, L::Russian}},
        {"Belarusian's substitute", "[10, 30]", L::Belarusian, L::Russian, {L::English, L::Russian}},
        {"the default before the first enabled", "[30, 10]", L::French, L::English, {L::Russian, L::English}},
        {"the first enabled", "[30, 38]", L::French, L::Russian, {L::Russian, L::Ukrainian}},
        {"substitute not enabled, nor the default", "[38]", L::Belarusian, L::Ukrainian, {L::Ukrainian}},
        {"none enabled", "[]", L::French, L::English, {L::English}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("languagesEnabled.json", std::string(R"({"langs": )") + c.enabled + "}");
        Start();
        // Shared, since the handler outlives this pass of the loop.
        auto changes = std::make_shared<int>(0);
        LanguageController::onLanguageChanged += [changes] { ++*changes; };
        LanguageController::ChangeLanguage(c.written);
        EXPECT_EQ(LanguageController::languageSelected(), c.selected);
        // Replacing the written language must not announce it first and then its replacement;
        // handlers hear a single change with the final language.
        EXPECT_EQ(*changes, 1) << "one write, one change";
        EXPECT_EQ(LanguageController::languagesEnabled(), c.enabledAfter);
    }
    // Writing the language already selected announces it again.
    auto changes = std::make_shared<int>(0);
    // The handlers from the loop may still be attached, but each owns its counter through the
    // captured pointer, so this new counter sees only the write below.
    LanguageController::onLanguageChanged += [changes] { ++*changes; };
    LanguageController::ChangeLanguage(LanguageController::languageSelected());
    EXPECT_EQ(*changes, 1);
    // Each language is named in its own script, whichever one is selected; here the last case has
    // left English selected.
    EXPECT_EQ(LanguageController::GetLocalizedLanguageName(L::Russian), "Русский");
    EXPECT_EQ(LanguageController::GetLocalizedLanguageName(L::Ukrainian), "Українська");
    EXPECT_EQ(LanguageController::GetLocalizedLanguageName(L::English), "English");
}

TEST_F(LocalizationTest, LocalizersFollowTheLanguageAndKeepTheirTextWithoutATranslation) {
    Write("langs.csv", ",English,Russian\nplay,Play,Igrat\nshort,Only English\n");
    Write("languagesEnabled.json", R"({"langs": [10, 30]})");
    Start();
    auto* canvas = Engine::UI::CreateUIObject("Canvas");
    auto* label = Engine::UI::CreateUIObject("Label", canvas->GetTransform());
    // The label stays inactive while its key is set, because the localizer looks up its text when
    // the object is activated.
    label->SetActive(false);
    auto* text = label->AddComponent<Engine::UI::Text>();
    auto* localizer = label->AddComponent<TextUILocalizator>();
    localizer->_key = "play";
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "Play");
    LanguageController::ChangeLanguage(SystemLanguage::Russian);
    // The text changes at once, with no frame stepped in between.
    EXPECT_EQ(text->GetText(), "Igrat");

    auto* other = Engine::UI::CreateUIObject("Missing", canvas->GetTransform());
    other->SetActive(false);
    auto* kept = other->AddComponent<Engine::UI::Text>();
    // Text set by hand before activation; a localizer that finds no translation must leave it
    // alone and not blank it.
    kept->SetText("as authored");
    other->AddComponent<TextUILocalizator>()->_key = "nothing";
    // Opened before the object is activated, since the missing key is reported during activation.
    Engine::LogCapture logs;
    other->SetActive(true);
    EXPECT_EQ(kept->GetText(), "as authored");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              "###[Localizator]: No translation for key nothing at path: Canvas/Missing"));

    // Disabled, it no longer follows.
    label->SetActive(false);
    // The label is inactive, so this change does not reach it and it keeps the Russian text.
    LanguageController::ChangeLanguage(SystemLanguage::English);
    EXPECT_EQ(text->GetText(), "Igrat");
}

TEST_F(LocalizationTest, TheDropdownListsTheEnabledLanguagesAndChangesTheLanguage) {
    Write("languagesEnabled.json", R"({"langs": [10, 30, 38]})");
    Start("Russian");
    auto* object = Engine::UI::CreateUIObject("Languages");
    object->SetActive(false);
    auto* dropdown = object->AddComponent<Engine::UI::Dropdown>();
    object->AddComponent<LanguageChangerDropdown>();
    object->SetActive(true);
    // The options are checked after one frame, which gives the components on the newly activated
    // object time to run.
    app->Step(0.02f);
    ASSERT_EQ(dropdown->options.size(), 3u);
    EXPECT_EQ(dropdown->options[0].text, "English");
    EXPECT_EQ(dropdown->options[2].text, "Українська");
    // The value is an index into the enabled languages, not a language number. Russian is 30 but
    // stands second in the list 10, 30, 38, so the value is 1, and setting 2 below picks
    // Ukrainian.
    EXPECT_EQ(dropdown->GetValue(), 1);
    dropdown->SetValue(2);
    EXPECT_EQ(LanguageController::languageSelected(), SystemLanguage::Ukrainian);
}

TEST_F(LocalizationTest, AnImageKeyGivesItsLanguagesImageOrItsFirst) {
    // Image sets are read from the assets folder under the root, not from the folder that Write
    // fills, so the file is made by hand.
    std::filesystem::create_directories(root / "assets" / "QDLocalization");
    std::ofstream(root / "assets" / "QDLocalization" / "logo.json")
        << R"({"$type": "TexData", "sprs": [{"language": 10, "sprite": "logo_en", "width": 64, "height": 32},
                                            {"language": 30, "sprite": "logo_ru"}]})";
    Start();
    ASSERT_NE(LocalizationController::GetLocalizedSprite("logo", SystemLanguage::Russian), nullptr);
    EXPECT_EQ(LocalizationController::GetLocalizedSprite("logo", SystemLanguage::Russian)->name, "logo_ru");
    // No entry is for French, so the first entry of the set is used, whatever the default language
    // is. The width of 64 checked next belongs to that entry.
    EXPECT_EQ(LocalizationController::GetLocalizedSprite("logo", SystemLanguage::French)->name, "logo_en");
    EXPECT_EQ(LocalizationController::GetLocalizedSprite("logo", SystemLanguage::French)->size.x, 64);
    Engine::LogCapture logs;
    // Both calls return null but log different errors, so the log tells a blank key from one that
    // has no asset.
    EXPECT_EQ(LocalizationController::GetLocalizedSprite("", SystemLanguage::English), nullptr);
    EXPECT_EQ(LocalizationController::GetLocalizedSprite("absent", SystemLanguage::English), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Invalid empty key"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "No asset for absent"));
    TexData empty;
    EXPECT_EQ(empty.GetTex(SystemLanguage::English).sprite, nullptr);
    // After a lookup in a set with no images the list has one entry, and that entry has no sprite.
    EXPECT_EQ(empty.sprs.size(), 1u);
}

// The shipped table keeps the format's limits: every header language is known and named once,
// no row is wider than the header, no key stands twice, and every enabled language has every key.
TEST(ShippedLocalizationTest, TheGamesTableIsWholeInEveryEnabledLanguage) {
    Engine::Debug::SetStderrEnabled(false);
    // Built without options or a test folder, so the resources read below are the ones the game
    // ships with.
    Engine::Application app;
    app.Start();
    const auto csv = Engine::Resources::LoadText("QDLocalization/langs");
    // The text is dereferenced on the next lines, so a missing table has to end the test here.
    ASSERT_TRUE(csv);
    const Translations table = LocalizationSerializer::LoadTranslationCsv(*csv);
    const Cells header = LocalizationSerializer::ReadCsvLine(csv->substr(0, csv->find('\n')));
    // The header has one cell more than there are languages, because its first cell heads the key
    // column. A language named twice would share one entry and leave the table shorter than that.
    ASSERT_EQ(table.size() + 1, header.size()) << "a language named twice";
    for (const auto& [language, texts] : table)
        EXPECT_NE(language, SystemLanguage::Unknown);
    EXPECT_EQ(LanguageController::languageDefault(), SystemLanguage::English);
    const auto& enabled = LanguageController::languagesEnabled();
    EXPECT_EQ(enabled, (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Russian}));
    const std::vector<std::string>& keys = LocalizationController::Keys();
    // Keys that must be present by name. The checks below only compare the languages with each
    // other and would not notice a key missing from the whole table.
    for (const char* used : {"FULL", "Level", "Bonus Level", "sec"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), used), keys.end()) << used;
    for (SystemLanguage language : enabled) {
        const auto texts =
            std::find_if(table.begin(), table.end(), [&](const auto& t) { return t.first == language; });
        // Stops the test when an enabled language has no column, since the iterator is
        // dereferenced right after.
        ASSERT_NE(texts, table.end());
        EXPECT_EQ(texts->second.size(), keys.size())
            << SystemLanguageName(language) << ": a key missing or twice";
        // An empty cell counts as a text and blocks the fallback to the default language, so it
        // would show as a blank label; the size check above cannot see it.
        for (const auto& [key, text] : texts->second)
            EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_EQ(LocalizationController::GetLocalizedString("Tap to play", SystemLanguage::Russian),
              "Нажмите, чтобы играть");
    Engine::Debug::SetStderrEnabled(true);
}

} // namespace
