/*
 * Checks player profiles and their manager: creating, selecting, renaming and deleting profiles,
 * their flags, stars and level results, and the XML file that keeps them. The fixture points the
 * global user folder at a temporary one, and an empty name passed to Save or Load means the
 * default file there. Many tests save with one manager and load with a second, so that what they
 * compare has gone through the file. A level result is written at once, while a flag only marks
 * the manager dirty until Save is called. The last tests give the manager callbacks and check
 * which of them it calls, and in what order.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/GameXmlFile.h"
#include "support/CapturingLogSink.h"
#include "support/DamagedFiles.h"
#include "support/TempFolder.h"

using Lark::CProfileManager;
using Lark::CUserProfile;

namespace {

// Profiles saved into a per-user folder of the test's own, with the rules and cheat mode at their
// defaults around each test.
class Profiles : public ::testing::Test {
protected:
    // The old folder is kept before the global is replaced, so that the destructor can put it
    // back. The rules and the cheat mode are globals too and may still hold what an earlier test
    // set.
    Profiles() : kept(Lark::gUserDataFolder) {
        Lark::gUserDataFolder = Lark::WidenString(user.path().string() + "/");
        Lark::ResetGameRules();
        Lark::gCheatMode = false;
    }
    // GoogleTest destroys the fixture after a failed assertion as well, so a failing test does not
    // hand its folder or cheat mode to the next one. This body runs before the members are
    // destroyed, so the global lets go of the temporary folder while that still exists.
    ~Profiles() override {
        Lark::gUserDataFolder = kept;
        Lark::ResetGameRules();
        Lark::gCheatMode = false;
    }

    std::filesystem::path File() const { return user.path() / CProfileManager::kFileName; }
    std::string FileText() const {
        // Binary mode keeps the bytes as they are, which the comparison with damaged contents
        // relies on. A missing file gives an empty string.
        std::ifstream in(File(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // A manager holding profiles of these names, in this order, with the given one active.
    static void Fill(CProfileManager& manager, std::initializer_list<std::u16string_view> names) {
        // Only the first name becomes active, as a later CreateUser leaves the active profile
        // alone. Tests that need another one call SelectUser afterwards.
        for (const std::u16string_view name : names) {
            manager.CreateUser(name, false);
        }
    }

    TempFolder user;

private:
    std::u16string kept;
};

TEST_F(Profiles, AProfileRoundTripsThroughTheFile) {
    {
        CProfileManager manager;
        manager.CreateUser(u"Ann", false);
        CUserProfile* const ann = manager.GetActiveUser();
        ASSERT_NE(ann, nullptr);
        ann->SetFlag("stars_count", "5");
        // Level 2 is set before level 1 to show that the file lists results by level id and not in
        // the order they were earned.
        ann->SetLevelResult(2, 2);
        ann->SetLevelResult(1, 3);
        // The two results have added their stars to the same flag, 5 + 2 + 3 = 10, so it is set
        // back to 5 before saving.
        ann->SetFlag("stars_count", "5");
        manager.Save(u"", false);
    }
    const std::string text = FileText();
    // A name is stored as the decimal value of each UTF-16 code unit followed by a space: A is 65
    // and n is 110.
    EXPECT_NE(text.find(R"(<root active_user="65 110 110 ">)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<user name="65 110 110 ">)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<flags>)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<flag name="stars_count" val="5" />)"), std::string::npos) << text;
    const size_t first = text.find(R"(<level_result level_id="1" result="3" />)");
    const size_t second = text.find(R"(<level_result level_id="2" result="2" />)");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(text.find("<flags>"), text.find("<level_results>"));

    CProfileManager loaded;
    loaded.Load(u"");
    ASSERT_EQ(loaded.GetUserCount(), 1);
    const CUserProfile* const ann = loaded.GetActiveUser();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->GetName(), u"Ann");
    EXPECT_EQ(ann->GetStars(), 5);
    // Setting a flag again replaces its value, and a profile created without hard mode gets no
    // flag for it, so the star count is the only entry.
    EXPECT_EQ(ann->GetFlags().size(), 1u);
    EXPECT_EQ(ann->GetLevelResults(), (std::map<int32_t, int32_t>{{1, 3}, {2, 2}}));
}

TEST_F(Profiles, NamesKeepEveryCodeUnit) {
    // The emoji lies beyond U+FFFF and takes two code units, a surrogate pair, so this name has
    // five units. Both halves have to survive encoding one unit at a time.
    const std::u16string name = u"\u0416\U0001F600 x";
    EXPECT_EQ(CUserProfile::EncodeName(u"Ann"), "65 110 110 ");
    EXPECT_EQ(CUserProfile::EncodeName(u""), "");
    EXPECT_EQ(CUserProfile::DecodeName(CUserProfile::EncodeName(name)), name);
    // Words that are no code unit 1..0xFFFF are passed over.
    EXPECT_EQ(CUserProfile::DecodeName(" 65 0 -3 65536 66 abc 99999999999 67"), u"ABC");
    EXPECT_EQ(CUserProfile::DecodeName("65535"), u"\uFFFF");

    {
        CProfileManager manager;
        manager.CreateUser(name, false);
        manager.Save(u"", false);
    }
    CProfileManager loaded;
    loaded.Load(u"");
    EXPECT_EQ(loaded.GetActiveUserName(), name);
}

TEST_F(Profiles, TheCurrentLevelIsTheFirstWithoutAResult) {
    // No manager is passed, so the profile is checked on its own. An empty name is replaced by the
    // default one.
    CUserProfile profile(u"", nullptr);
    EXPECT_EQ(profile.GetName(), u"UserName");
    EXPECT_EQ(profile.GetCurrentLevel(), 1);
    // Levels count from 1, so a result for level 0 does not move the current level.
    profile.SetLevelResult(0, 3);
    EXPECT_EQ(profile.GetCurrentLevel(), 1);
    // Level 4 is left out on purpose: the search stops at the first gap, although level 5 already
    // has a result.
    for (const int32_t level : {1, 2, 3, 5}) {
        profile.SetLevelResult(level, 1);
    }
    EXPECT_EQ(profile.GetCurrentLevel(), 4);
    EXPECT_EQ(profile.GetCurrentLevelFile(), "data/levels/level_4.xml");
    int32_t result = -1;
    EXPECT_TRUE(profile.GetLevelResult(5, &result));
    EXPECT_EQ(result, 1);
    // The output pointer may be null when only the existence of a result matters.
    EXPECT_TRUE(profile.GetLevelResult(5, nullptr));
    // The marker -1 shows that a failed lookup leaves the output untouched.
    result = -1;
    EXPECT_FALSE(profile.GetLevelResult(4, &result));
    EXPECT_EQ(result, -1);
}

TEST_F(Profiles, ResultsOnlyImproveAndEachIsSavedAtOnce) {
    CProfileManager manager;
    manager.CreateUser(u"Ann", false);
    CUserProfile& ann = *manager.GetActiveUser();
    // The file is removed here and after each step, so that finding it again proves that this very
    // step saved it. Removing a file that does not exist is no error.
    std::filesystem::remove(File());

    struct Step {
        int32_t result;
        int32_t stars;
        int32_t stored;
    };
    // Stars grow only by the improvement: the first 2 gives 2, the following 3 adds 3 - 2 = 1.
    // Lower or equal results, and the negative one, change neither the stars nor the stored 3.
    const Step steps[] = {{2, 2, 2}, {3, 3, 3}, {1, 3, 3}, {3, 3, 3}, {-4, 3, 3}};
    for (const Step& step : steps) {
        ann.SetLevelResult(4, step.result);
        EXPECT_EQ(ann.GetStars(), step.stars) << step.result;
        int32_t stored = 0;
        ASSERT_TRUE(ann.GetLevelResult(4, &stored));
        EXPECT_EQ(stored, step.stored);
        // This holds for the steps that improve nothing as well: they too write the file and leave
        // the manager with nothing to save.
        ASSERT_TRUE(std::filesystem::exists(File())) << step.result;
        EXPECT_FALSE(manager.IsDirty());
        std::filesystem::remove(File());
    }
    // A negative result on a new level counts as none earned.
    ann.SetLevelResult(9, -4);
    EXPECT_EQ(ann.GetStars(), 3);
}

TEST_F(Profiles, StarsNeverOverflow) {
    CUserProfile profile(u"Ann", nullptr);
    profile.AddStars(4);
    // Spending 10 of 4 stars stops at 0 instead of going negative.
    profile.SpendStars(10);
    EXPECT_EQ(profile.GetStars(), 0);
    // The star count is kept in this flag, so a test can plant a value near the limit: 2147483000
    // + 1000 is more than INT32_MAX and is held there. The negative case below mirrors it.
    profile.SetFlag("stars_count", "2147483000");
    profile.AddStars(1000);
    EXPECT_EQ(profile.GetStars(), INT32_MAX);
    profile.SetFlag("stars_count", "-2147483000");
    profile.AddStars(-1000);
    EXPECT_EQ(profile.GetStars(), INT32_MIN);
    // INT32_MIN has no positive counterpart in 32 bits, so negating the amount first would
    // overflow. The plain difference INT32_MIN - INT32_MIN is 0.
    profile.SpendStars(INT32_MIN);
    EXPECT_EQ(profile.GetStars(), 0);

    profile.SetFlag("stars_count", "100");
    profile.SetLevelResult(1, INT32_MAX);
    EXPECT_EQ(profile.GetStars(), INT32_MAX);

    // A result read from a file far below the new one.
    CUserProfile read(u"Bob", nullptr);
    Lark::CXmlNode user("user");
    Lark::CXmlNode* const result = user.AddChild("level_results")->AddChild("level_result");
    result->SetAttribute("level_id", "1");
    // The improvement from this value to INT32_MAX is 4294967295, which no signed 32-bit number
    // holds, so the gain has to be limited before it is added to the stars.
    result->SetAttribute("result", "-2147483648");
    read.Read(user);
    read.SetLevelResult(1, INT32_MAX);
    EXPECT_EQ(read.GetStars(), INT32_MAX);
}

TEST_F(Profiles, FlagsAndPurchases) {
    // HasAnyPurchase looks only at the items listed here. The fence bought below is not one of
    // them, so its flag is set and yet does not count.
    Lark::gStoreItems = {{"garden", 3}, {"statue", 5}};
    CProfileManager manager;
    manager.CreateUser(u"Ann", false);
    CUserProfile& ann = *manager.GetActiveUser();
    // Saving clears the dirty mark that creating a profile may have left, so the mark seen later
    // comes from the flags.
    manager.Save(u"", false);
    EXPECT_EQ(ann.GetFlag("hard_mode"), "");
    EXPECT_FALSE(ann.HasAnyPurchase());
    ann.SetPurchased("fence");
    EXPECT_TRUE(ann.IsPurchased("fence"));
    EXPECT_FALSE(ann.HasAnyPurchase());
    // SetPurchased writes the item's name with "_purchased" after it, and only the value "yes"
    // counts as bought.
    ann.SetFlag("statue_purchased", "no");
    EXPECT_FALSE(ann.HasAnyPurchase());
    // Flags ask only for a deferred save.
    EXPECT_TRUE(manager.IsDirty());
    ann.SetPurchased("statue");
    EXPECT_TRUE(ann.HasAnyPurchase());
    EXPECT_EQ(ann.GetFlag("statue_purchased"), "yes");
}

TEST_F(Profiles, ReadingTakesAnyChildAndKeepsTheLastOfAName) {
    // Element names do not matter below the root: "other" is read as a profile, "x" as a flag and
    // "r" as a result. The second "a" replaces the first, a flag without a value is empty, and a
    // result without a level id goes to level 0. Level 3 ends with 1 although 2 came before, since
    // reading overwrites where SetLevelResult would keep the better result.
    user.write(CProfileManager::kFileName, R"(<root active_user="66 ">
        <user name="65 "><flags><flag name="a" val="1"/><x name="a" val="2"/><flag name="b"/></flags>
          <level_results><r level_id="3" result="2"/><r result="1"/><r level_id="3" result="1"/></level_results>
        </user>
        <other name="66 "/>
        <user/>
        </root>)");
    CProfileManager manager;
    manager.Load(u"");
    ASSERT_EQ(manager.GetUserCount(), 3);
    const CUserProfile& a = *manager.GetUser(0);
    EXPECT_EQ(a.GetName(), u"A");
    EXPECT_EQ(a.GetFlags(), (std::map<std::string, std::string>{{"a", "2"}, {"b", ""}}));
    EXPECT_EQ(a.GetLevelResults(), (std::map<int32_t, int32_t>{{0, 1}, {3, 1}}));
    // The bare user element has no name and gets the default one.
    EXPECT_EQ(manager.GetUser(2)->GetName(), u"UserName");
    EXPECT_EQ(manager.GetActiveUserName(), u"B");
    // An index outside the list gives null on either side.
    EXPECT_EQ(manager.GetUser(3), nullptr);
    EXPECT_EQ(manager.GetUser(-1), nullptr);
}

TEST_F(Profiles, BrokenOrMissingFilesGiveNoProfiles) {
    // The last text is well-formed and names an active profile, but holds none, so there is still
    // nothing to make active.
    const char* files[] = {"", "<root", "not xml at all", "<root active_user=\"65 \"/>"};
    for (const char* text : files) {
        user.write(CProfileManager::kFileName, text);
        CProfileManager manager;
        manager.Load(u"");
        EXPECT_EQ(manager.GetUserCount(), 0) << text;
        EXPECT_EQ(manager.GetActiveUser(), nullptr) << text;
    }
    CProfileManager none;
    none.Load(Lark::WidenString(user.file("missing.xml")));
    EXPECT_EQ(none.GetUserCount(), 0);
}

// A damaged file is still read as no profiles, but the first save over it moves it aside first,
// each damaged file to a name of its own, so that no level result is lost with it.
TEST_F(Profiles, ADamagedFileIsMovedAsideBeforeTheFirstSaveOverIt) {
    {
        CProfileManager manager;
        manager.CreateUser(u"Ann", false);
        // The level result is saved at once, so the file exists without a call of Save.
        manager.GetActiveUser()->SetLevelResult(1, 3);
    }
    const std::string file = File().string();
    // The damaged versions are made from the bytes of a real save, taken before the loop starts to
    // overwrite the file.
    const std::vector<DamagedFile> damages = DamagedVersionsOf(FileText());
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(damages[i].what);
        // The copies moved aside in earlier rounds stay in the folder, so round i has to end up at
        // the i-th name instead of replacing one of them.
        user.write(CProfileManager::kFileName, damages[i].bytes);
        CapturingLogSink log;
        CProfileManager manager;
        manager.Load(u"");
        EXPECT_EQ(manager.GetUserCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(SetAsideName(file, i))) << "nothing moves before a write";

        manager.CreateTechnicalUser();
        // Only a save over the damaged file moves it. Writing to another path must leave it where
        // it is.
        manager.Save(Lark::WidenString(user.file("record_00_profiles.xml")), false);
        EXPECT_EQ(FileText(), damages[i].bytes) << "a save elsewhere leaves it";
        manager.Save(u"", false);
        // The second save meets the fresh file and must not move that aside as well, which the
        // single log line below confirms.
        manager.Save(u"", false);
        ExpectKeptAside(file, i, damages[i].bytes, log.lines());
        EXPECT_EQ(log.lines().size(), 1u);
        CProfileManager reloaded;
        reloaded.Load(u"");
        EXPECT_EQ(reloaded.GetUserCount(), 1) << "a fresh file is written";
    }
}

TEST_F(Profiles, AMissingOrReadableFileIsNotMovedAside) {
    CapturingLogSink log;
    {
        CProfileManager first;
        // Loading where no file exists must not be taken for damage, or the first save would look
        // for something to move.
        first.Load(u"");
        first.CreateUser(u"Ann", false);
        first.Save(u"", false);
    }
    CProfileManager second;
    second.Load(u"");
    second.Save(u"", false);
    EXPECT_EQ(second.GetUserCount(), 1);
    // A default-made directory iterator is the end, so the distance counts the entries of the
    // folder. A second entry would be a copy moved aside.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.path()), {}), 1) << "profiles.xml alone";
    EXPECT_EQ(log.lines(), std::vector<std::string>());
}

TEST_F(Profiles, AnActiveNameOfNoProfileSelectsTheFirst) {
    // The active name 90 is Z, which neither A (65) nor B (66) has.
    user.write(CProfileManager::kFileName, R"(<root active_user="90 "><user name="65 "/><user name="66 "/></root>)");
    CProfileManager manager;
    manager.Load(u"");
    EXPECT_EQ(manager.GetActiveUserName(), u"A");
}

TEST_F(Profiles, DeletingMakesTheNextOrTheFirstProfileActive) {
    struct Case {
        const char16_t* active;
        const char16_t* deleted;
        const char16_t* activeAfter;
    };
    const Case cases[] = {
            {u"Eve", u"Ann", u"Bob"},  // the first, also when the deleted one was not active
            {u"Bob", u"Bob", u"Eve"},  // the profile after the deleted one
            {u"Eve", u"Eve", u"Ann"},  // the first, when none follows
            {u"Ann", u"Zed", u"Ann"},  // no such profile
    };
    for (const Case& c : cases) {
        CProfileManager manager;
        Fill(manager, {u"Ann", u"Bob", u"Eve"});
        manager.SelectUser(c.active);
        // Saving clears the dirty mark, so IsDirty afterwards tells whether the deletion changed
        // anything: it does not for Zed.
        manager.Save(u"", false);
        manager.DeleteUser(c.deleted);
        EXPECT_EQ(manager.GetActiveUserName(), c.activeAfter) << Lark::NarrowString(c.deleted);
        EXPECT_EQ(manager.GetUserCount(), std::u16string_view(c.deleted) == u"Zed" ? 3 : 2);
        EXPECT_EQ(manager.IsDirty(), std::u16string_view(c.deleted) != u"Zed");
    }
    CProfileManager single;
    single.CreateUser(u"Ann", false);
    single.DeleteUser(u"Ann");
    EXPECT_EQ(single.GetActiveUser(), nullptr);
    EXPECT_EQ(single.GetUserCount(), 0);
    single.Save(u"", false);
    // Without profiles the active name is empty and encodes to an empty attribute.
    EXPECT_NE(FileText().find(R"(<root active_user="" />)"), std::string::npos) << FileText();
}

TEST_F(Profiles, CheatModeFollowsTheActiveProfile) {
    for (const bool allowed : {false, true}) {
        // The loop value is also the expected result: where cheats are not allowed, the same steps
        // must leave the mode off throughout.
        Lark::gCanEnableCheats = allowed;
        CProfileManager manager;
        Fill(manager, {u"Ann", u"plimbus", u"Plimbus"});
        manager.SelectUser(u"plimbus");
        EXPECT_EQ(Lark::gCheatMode, allowed);
        // The name is compared with case, so this spelling is an ordinary profile and switches the
        // mode off.
        manager.SelectUser(u"Plimbus");
        EXPECT_FALSE(Lark::gCheatMode);
        manager.SelectUser(u"plimbus");
        // Selecting no profile keeps the active one and its cheat mode.
        manager.SelectUser(u"nobody");
        EXPECT_EQ(Lark::gCheatMode, allowed);
        // Deleting the active cheat profile hands over to an ordinary one.
        manager.DeleteUser(u"plimbus");
        EXPECT_EQ(manager.GetActiveUserName(), u"Plimbus");
        EXPECT_FALSE(Lark::gCheatMode);

        Lark::gCheatMode = false;
        manager.CreateUser(u"tech", false);
        manager.SelectUser(u"tech");
        // Only an active profile with this flag can be renamed. Renaming then sets the flag to
        // "no", stores the hard mode passed in, and works out the cheat mode again for the new
        // name.
        manager.GetActiveUser()->SetFlag("tech_user", "yes");
        manager.RenameTechnicalUser(u"plimbus", true);
        EXPECT_EQ(Lark::gCheatMode, allowed);
        EXPECT_EQ(manager.GetActiveUser()->GetFlag("tech_user"), "no");
        EXPECT_EQ(manager.GetActiveUser()->GetFlag("hard_mode"), "yes");
        manager.UpdateCheatMode();
        EXPECT_EQ(Lark::gCheatMode, allowed);
    }
}

TEST_F(Profiles, CreatingAndNamingProfiles) {
    CProfileManager manager;
    manager.CreateUser(u"Ann", true);
    manager.CreateUser(u"Bob", false);
    EXPECT_EQ(manager.GetActiveUserName(), u"Ann");
    // Hard mode is stored as the flag "yes" when asked for. Without it no flag is written, so
    // reading gives an empty string.
    EXPECT_EQ(manager.GetUser(0)->GetFlag("hard_mode"), "yes");
    EXPECT_EQ(manager.GetUser(1)->GetFlag("hard_mode"), "");
    // Only a technical active profile is renamed.
    manager.RenameTechnicalUser(u"Cid", false);
    EXPECT_EQ(manager.GetActiveUserName(), u"Ann");

    // With true as its second argument, UserExists passes over technical profiles, so Bob is found
    // with false only.
    manager.GetUser(1)->SetFlag("tech_user", "yes");
    EXPECT_TRUE(manager.UserExists(u"Bob", false));
    EXPECT_FALSE(manager.UserExists(u"Bob", true));
    EXPECT_FALSE(manager.UserExists(u"bob", false));
}

// Callbacks that write what the manager tells the application into the log, in order; every text
// is "Guest".
CProfileManager::Callbacks LoggingCallbacks(std::vector<std::string>& log) {
    // The lambdas hold a reference to the log, so it has to outlive the manager they are given to.
    // The tests declare the log first for that reason.
    CProfileManager::Callbacks callbacks;
    callbacks.userChanged = [&log] {
        log.push_back("user changed");
    };
    callbacks.askForDifficulty = [&log] {
        log.push_back("difficulty");
    };
    callbacks.text = [&log](int32_t id) {
        log.push_back("text " + std::to_string(id));
        return std::u16string(u"Guest");
    };
    return callbacks;
}

TEST_F(Profiles, TheApplicationHearsOfAChangeOfPlayerAndIsAskedForTheDifficulty) {
    using Log = std::vector<std::string>;
    std::vector<std::string> log;
    CProfileManager manager(LoggingCallbacks(log));
    // The first profile becomes active before the difficulty is asked for.
    manager.CreateUser(u"Ann", false);
    EXPECT_EQ(log, (Log{"user changed", "difficulty"}));

    log.clear();
    manager.CreateUser(u"Bob", false);
    EXPECT_EQ(log, Log{"difficulty"}) << "a second profile does not become active";

    log.clear();
    manager.SelectUser(u"Ann");  // already active
    manager.SelectUser(u"Zed");  // no such player
    manager.DeleteUser(u"Bob");  // not the active one
    EXPECT_TRUE(log.empty());
    manager.CreateUser(u"Cid", false);
    // Creating Cid has logged a question for the difficulty, which is dropped so that only the
    // selection is seen.
    log.clear();
    manager.SelectUser(u"Cid");
    EXPECT_EQ(log, Log{"user changed"});

    log.clear();
    manager.DeleteUser(u"Cid");  // the active one: Ann takes over without a word
    EXPECT_EQ(manager.GetActiveUserName(), u"Ann");
    EXPECT_TRUE(log.empty());
}

TEST_F(Profiles, TheTechnicalProfileIsNamedByTheTextTableAndNamingItAsksForTheDifficulty) {
    using Log = std::vector<std::string>;
    std::vector<std::string> log;
    CProfileManager manager(LoggingCallbacks(log));
    manager.CreateTechnicalUser();
    // The name has to be known before the profile can be made, so the text is asked for first.
    EXPECT_EQ(log, (Log{"text 150", "user changed", "difficulty"}));
    EXPECT_EQ(manager.GetActiveUserName(), u"Guest");
    EXPECT_EQ(manager.GetActiveUser()->GetFlag("tech_user"), "yes");

    log.clear();
    manager.RenameTechnicalUser(u"Ann", false);
    // The renamed profile was active already, so no change of player is reported.
    EXPECT_EQ(log, Log{"difficulty"});
    EXPECT_EQ(manager.GetActiveUserName(), u"Ann");

    // Without callbacks nobody is told, and the empty name gives the profile its default name.
    CProfileManager silent;
    silent.CreateTechnicalUser();
    EXPECT_EQ(silent.GetActiveUserName(), u"UserName");
}

}  // namespace
