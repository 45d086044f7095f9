/*
 * Drives a PresetManager against real files in the fixture's home folder and checks three things
 * after each action: the files on disk, the parameter values, and which preset is current by index
 * and name. Factory presets come first in the index and user files follow in name order, so adding
 * or removing a file can shift the current index. Tests that write files themselves call
 * rescanUserPresets before loading them, since the manager works from the list of its last scan.
 * The later tests change that list in the middle of a load or a save and also check the copy of
 * the current preset published for other threads.
 */
#include "FactoryPresets.h"
#include "PresetFile.h"
#include "PresetTestFixture.h"

#include <clocale>
#include <functional>
#include <locale>
#include <utility>

namespace brixolan::test
{
namespace
{

// User files are numbered from here: the first one listed has index 11, the third 13. A new
// factory preset shifts them all, so this must match the factory list.
constexpr int numFactory = 11;

class PresetManagerTest : public PresetFixture
{
protected:
    juce::File presetFolder() const
    {
        return home.getPresetFolder();
    }

    // Creates the parent folder first, so it works after a test has deleted the preset folder and
    // for nested names such as "Sub/inner.brixolan". The null line ending keeps the content as
    // given. The manager does not learn of the file until its next rescan.
    juce::File writePresetFile (const juce::String& fileName, const juce::String& content)
    {
        auto file = presetFolder().getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (content, false, false, nullptr));
        return file;
    }

    // Reads the manager's list, not the disk, so the result is as old as the last scan.
    juce::StringArray listedFileNames() const
    {
        juce::StringArray names;

        for (const auto& f : manager.getUserPresetFiles())
            names.add (f.getFileName());

        return names;
    }

    // Every file under the test's home folder, wherever it is, in name order.
    std::string filesUnderHome() const
    {
        juce::StringArray paths;

        // Searches subfolders too but returns files alone, so an empty preset folder gives an
        // empty string, while a leftover temporary file anywhere below home shows up in the
        // comparison.
        for (const auto& f : home.folder.findChildFiles (juce::File::findFiles, true))
            paths.add (f.getRelativePathFrom (home.folder));

        // Case-sensitive order, which makes the joined text the same whatever order the file
        // system returns.
        paths.sort (false);
        return paths.joinIntoString (" ").toStdString();
    }

    PresetManager manager { processor.parameters };
};

TEST_F (PresetManagerTest, ConstructionCreatesTheFolderAndStartsAtInit)
{
    EXPECT_TRUE (presetFolder().isDirectory());
    EXPECT_EQ (PresetManager::getPresetDirectory(), presetFolder());
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_EQ (manager.getCurrentName(), "INIT");
    EXPECT_TRUE (manager.getUserPresetFiles().isEmpty());
}

TEST_F (PresetManagerTest, RescanListsOnlyPresetFilesDirectlyInsideInNameOrder)
{
    // The names probe each rule of the scan: the suffix matches in any case (c.BRIXOLAN) but must
    // come last (old.brixolan.bak is out), hidden files count, and a folder with the suffix or a
    // file in a subfolder does not.
    const auto folder = presetFolder();
    writePresetFile ("b.brixolan", "<BRIXOLAN/>");
    writePresetFile ("My Bass.brixolan", "<BRIXOLAN/>");
    writePresetFile ("A.brixolan", "<BRIXOLAN/>");
    writePresetFile ("c.BRIXOLAN", "<BRIXOLAN/>");
    writePresetFile (".hidden.brixolan", "<BRIXOLAN/>");
    writePresetFile ("notes.txt", "not a preset");
    writePresetFile ("old.brixolan.bak", "<BRIXOLAN/>");
    folder.getChildFile ("Folder.brixolan").createDirectory();
    folder.getChildFile ("Sub").createDirectory();
    writePresetFile ("Sub/inner.brixolan", "<BRIXOLAN/>");

    manager.rescanUserPresets();

    // The order ignores case: b comes between A and c, where a plain byte comparison would put "My
    // Bass" ahead of "b".
    EXPECT_EQ (listedFileNames(),
               juce::StringArray ({ ".hidden.brixolan", "A.brixolan", "b.brixolan", "c.BRIXOLAN", "My Bass.brixolan" }));

    // Display names are the file names in upper case without the suffix, so they cannot be used to
    // find the file again on a case-sensitive disk.
    const char* expectedNames[] = { ".HIDDEN", "A", "B", "C", "MY BASS" };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (manager.getPresetName (numFactory + i), expectedNames[i]);
        EXPECT_EQ (manager.getPresetCategory (numFactory + i), "USER");
    }

    EXPECT_EQ (manager.getPresetName (numFactory + 5), "");
    EXPECT_EQ (manager.getCurrentIndex(), 0) << "a rescan leaves the current preset alone";
}

TEST_F (PresetManagerTest, LoadClampsTheIndexIntoTheList)
{
    // INIT lists no values, so loading it must bring each parameter back to its default. Starting
    // away from the defaults makes that visible.
    setAllAwayFromDefaults();
    manager.loadPreset (-5);
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_EQ (manager.getCurrentName(), "INIT");

    for (auto* p : processor.getParameters())
        EXPECT_TRUE (isAtDefault (*dynamic_cast<juce::RangedAudioParameter*> (p))) << p->getName (64);

    // With no user files the last index is 10. After the three files below are scanned it is 13,
    // which is "c" because the order ignores case.
    manager.loadPreset (1000);
    EXPECT_EQ (manager.getCurrentIndex(), numFactory - 1);

    writePresetFile ("a.brixolan", "<BRIXOLAN/>");
    writePresetFile ("B.brixolan", "<BRIXOLAN/>");
    writePresetFile ("c.brixolan", "<BRIXOLAN/>");
    manager.rescanUserPresets();
    manager.loadPreset (1000);
    EXPECT_EQ (manager.getCurrentIndex(), numFactory + 2);
    EXPECT_EQ (manager.getCurrentName(), "C");
}

//==============================================================================
struct SaveCase
{
    const char* typed;
    const char* expectedFile; // null: the save is refused
};

TEST_F (PresetManagerTest, SaveCleansTheNameOrRefusesIt)
{
    // Spaces at the ends, control characters and characters such as "/", ":" and "?" are dropped
    // and the rest is put in upper case: "  a/b  " becomes AB. A name with nothing left is
    // refused. So is one that starts with "~" after cleaning, as "~/X" does, because the framework
    // resolves such a path from the home folder instead of the preset folder.
    const SaveCase cases[] = {
        { "  a/b  ", "AB.brixolan" },
        { "bass: deep?", "BASS DEEP.brixolan" },
        { "\t\x01Lead\x7f \n", "LEAD.brixolan" },
        { " \x02 pad", "PAD.brixolan" },
        { "", nullptr },
        { "   ", nullptr },
        { "///", nullptr },
        { "\x01\x02\x03", nullptr },
        { "~X", nullptr },
        { "~/X", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed).quoted().toStdString());
        presetFolder().deleteRecursively();
        manager.rescanUserPresets();
        // Gives a refused save a known current preset to leave alone; 3 differs from the starting
        // index 0, so a reset would be noticed.
        manager.loadPreset (3);
        // Both files are written after the rescan, so the manager does not know them yet. The save
        // has to scan again by itself to list them and to give the new file, which sorts between
        // them, index 12.
        writePresetFile ("ZZZ.brixolan", "<BRIXOLAN/>");
        writePresetFile ("0.brixolan", "<BRIXOLAN/>");

        const bool saved = manager.saveUserPreset (c.typed);

        if (c.expectedFile == nullptr)
        {
            EXPECT_FALSE (saved);
            EXPECT_EQ (manager.getCurrentIndex(), 3);
            EXPECT_EQ (manager.getCurrentName(), "TUBE REESE");
            EXPECT_EQ (filesUnderHome(), ".config/BRIXOLAN/Presets/0.brixolan .config/BRIXOLAN/Presets/ZZZ.brixolan");
            continue;
        }

        // The file names in the table start with a letter, so each sorts after "0" and before
        // "ZZZ". A new row has to keep to that or the expected index changes.
        ASSERT_TRUE (saved);
        EXPECT_EQ (listedFileNames(), juce::StringArray ({ "0.brixolan", c.expectedFile, "ZZZ.brixolan" }));
        EXPECT_EQ (manager.getCurrentIndex(), numFactory + 1);
        EXPECT_EQ (manager.getCurrentName(), juce::File (c.expectedFile).getFileNameWithoutExtension());
    }

    // A leading "~" must not have reached the home folder or the working directory.
    for (auto* stray : { "X.brixolan", "~X.brixolan" })
    {
        EXPECT_FALSE (home.folder.getChildFile (stray).exists()) << stray;
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (stray).existsAsFile()) << stray;
    }
}

TEST_F (PresetManagerTest, SavingANameTwiceReplacesTheOneFile)
{
    // Two different cutoffs tell the saves apart. "Twice" and "twice" both clean to TWICE, so the
    // second save must replace the first file and its value.
    parameter ("filter_cutoff").setValueNotifyingHost (0.2f);
    ASSERT_TRUE (manager.saveUserPreset ("Twice"));
    parameter ("filter_cutoff").setValueNotifyingHost (0.7f);
    const auto secondCutoff = plain ("filter_cutoff");
    ASSERT_TRUE (manager.saveUserPreset ("twice"));

    EXPECT_EQ (listedFileNames(), juce::StringArray ({ "TWICE.brixolan" }));
    EXPECT_EQ (manager.getCurrentIndex(), numFactory);
    // Counts folders as well as files, directly on disk, so a leftover that the manager's list
    // would filter out is still seen.
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1)
        << "no temporary file is left behind";

    // Loading INIT moves the cutoff away from the saved value; otherwise the final check would
    // pass even if the file were never read.
    manager.loadPreset (0);
    manager.loadPreset (numFactory);
    EXPECT_EQ (plain ("filter_cutoff"), secondCutoff);
}

// A folder named like the preset blocks the final move: the save fails, and
// neither the folder nor a temporary file is lost or left behind.
TEST_F (PresetManagerTest, AFailedMoveLeavesTheFolderAsItWas)
{
    const auto blocker = presetFolder().getChildFile ("BLOCKED.brixolan");
    blocker.createDirectory();
    writePresetFile ("BLOCKED.brixolan/inside.txt", "kept");

    // Puts the current preset at 4, so that a save that fails late can be seen to leave the index
    // unchanged.
    manager.loadPreset (4);
    EXPECT_FALSE (manager.saveUserPreset ("Blocked"));
    EXPECT_EQ (manager.getCurrentIndex(), 4);
    EXPECT_EQ (blocker.getChildFile ("inside.txt").loadFileAsString(), "kept");
    EXPECT_EQ (filesUnderHome(), ".config/BRIXOLAN/Presets/BLOCKED.brixolan/inside.txt");
}

TEST_F (PresetManagerTest, SavingAFactoryNameAddsAUserPresetBesideIt)
{
    ASSERT_TRUE (manager.saveUserPreset ("Cobalt Pad"));
    // The same name now stands at 1 and at 11. A name therefore does not identify a preset; the
    // index or the file does.
    EXPECT_EQ (manager.getPresetName (1), "COBALT PAD");
    EXPECT_EQ (manager.getPresetName (numFactory), "COBALT PAD");
    EXPECT_EQ (manager.getPresetCategory (numFactory), "USER");
    EXPECT_EQ (manager.getCurrentIndex(), numFactory);
}

// On a case-sensitive file system both files exist; the current index must
// name the one that was written.
TEST_F (PresetManagerTest, CurrentIndexPointsAtTheWrittenFileWhenNamesDifferInCaseOnly)
{
    // This file and the one about to be saved both display as MY BASS. Its cutoff of 100 differs
    // from the saved one, so the reload at the end exposes an index that points at the wrong file.
    writePresetFile ("my bass.brixolan", "<BRIXOLAN><PARAM id=\"filter_cutoff\" value=\"100\"/></BRIXOLAN>");
    writePresetFile ("MY BASS!.brixolan", "<BRIXOLAN/>");
    manager.rescanUserPresets();

    parameter ("filter_cutoff").setValueNotifyingHost (0.9f);
    const auto savedCutoff = plain ("filter_cutoff");
    ASSERT_TRUE (manager.saveUserPreset ("my bass"));

    ASSERT_EQ (manager.getUserPresetFiles().size(), 3);
    // Compares the file name with its case, because the display name is the same for both files.
    EXPECT_EQ (manager.getUserPresetFiles()[manager.getCurrentIndex() - numFactory].getFileName(), "MY BASS.brixolan");
    EXPECT_EQ (manager.getCurrentName(), "MY BASS");

    // Kept in a variable because loading INIT on the next line replaces the current index.
    const auto written = manager.getCurrentIndex();
    manager.loadPreset (0);
    manager.loadPreset (written);
    EXPECT_EQ (plain ("filter_cutoff"), savedCutoff);
}

TEST_F (PresetManagerTest, ANameTooLongForTheFileSystemIsRefusedWithoutAStrayFile)
{
    // 128 three-byte characters: within the framework's 128-character limit,
    // beyond the 255 bytes that a file name may hold.
    juce::String longName;

    // Each character takes three bytes in UTF-8, so the name alone is 384 bytes. Cleaning accepts
    // it and the refusal has to come from the failed write, which must leave no file anywhere
    // under home.
    for (int i = 0; i < 128; ++i)
        longName += juce::String::charToString ((juce::juce_wchar) 0x20ac);

    manager.loadPreset (2);
    EXPECT_FALSE (manager.saveUserPreset (longName));
    EXPECT_EQ (manager.getCurrentIndex(), 2);
    EXPECT_EQ (filesUnderHome(), "");

    // A long plain name is shortened to 128 characters and saved.
    EXPECT_TRUE (manager.saveUserPreset (juce::String::repeatedString ("a", 200)));
    // 128 letters and the nine characters of the suffix make 137 bytes, well within the limit for
    // a file name.
    EXPECT_EQ (listedFileNames(), juce::StringArray (juce::String::repeatedString ("A", 128) + ".brixolan"));
}

TEST_F (PresetManagerTest, FileHasTheFrameworksTextLayout)
{
    parameter ("osc1_morph").setValueNotifyingHost (0.35f);
    ASSERT_TRUE (manager.saveUserPreset ("Layout"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (presetFolder().getChildFile ("LAYOUT.brixolan").loadFileAsData (bytes));
    const auto text = bytes.toString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<BRIXOLAN presetName=\"LAYOUT\">\r\n"));
    EXPECT_TRUE (text.endsWith ("</BRIXOLAN>\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends with CR LF";

    // Splitting at each CR and LF yields empty strings between the two and for the blank line
    // after the declaration; they are removed so that lines can be counted.
    juce::StringArray lines;
    lines.addTokens (text, "\r\n", "");
    lines.removeEmptyStrings();
    // The three extra lines are the XML declaration, the opening root tag and the closing one. The
    // 109 others hold one parameter each, so adding a parameter to the processor changes this
    // number here and in the tests below.
    ASSERT_EQ (lines.size(), 3 + 109);

    std::set<juce::String> ids;

    // Skips the declaration and the opening tag at the front and the closing tag at the end.
    for (int i = 2; i < lines.size() - 1; ++i)
    {
        const auto& line = lines[i];
        SCOPED_TRACE (line.toStdString());
        ASSERT_TRUE (line.startsWith ("  <PARAM id=\"") && line.endsWith ("\"/>"));
        const auto id = line.fromFirstOccurrenceOf ("id=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        const auto value = line.fromFirstOccurrenceOf ("value=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        EXPECT_TRUE (ids.insert (id).second);
        ASSERT_NE (processor.parameters.getParameter (id), nullptr);
        // The set has no comma, plus sign or "n", so localised numbers, "nan" and "inf" all fail
        // here.
        EXPECT_TRUE (value.containsOnly ("-0123456789.e"));
        // The text is parsed as a double and narrowed to float. The comparison is exact: the
        // writer must give enough digits to restore the same float.
        EXPECT_EQ ((float) value.getDoubleValue(), plain (id));
    }
}

// A host running with a decimal-comma locale must not change what is written.
TEST_F (PresetManagerTest, ValuesAreWrittenWithADecimalPointInAnyLocale)
{
    struct CommaDecimals : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // Groups of three digits: with the separator above, 20000 would be written as 20.000 and
        // read back as 20.
        std::string do_grouping() const override { return "\3"; }
    };

    parameter ("filter_cutoff").setValueNotifyingHost (0.8f);
    parameter ("osc2_level").setValueNotifyingHost (0.35f);

    // The new locale takes ownership of the facet and deletes it with its last copy. The call
    // returns the locale it replaced, which is needed to restore it.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimals()));
    ASSERT_EQ (juce::String (0.5, 1), "0,5") << "the comma locale is in effect";
    const bool saved = manager.saveUserPreset ("Comma");
    // Restored before the result is asserted, since a failed ASSERT leaves the test at once and
    // would hand the comma locale to the tests that follow.
    std::locale::global (previous);
    ASSERT_TRUE (saved);

    const auto text = presetFolder().getChildFile ("COMMA.brixolan").loadFileAsString();
    EXPECT_FALSE (text.contains (",")) << text;

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // Without a count, a file with no PARAM elements would pass the loop unchecked.
    int numValues = 0;

    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        EXPECT_EQ ((float) param->getStringAttribute ("value").getDoubleValue(), plain (id)) << id;
        ++numValues;
    }

    EXPECT_EQ (numValues, 109);
}

TEST_F (PresetManagerTest, EveryValueSurvivesSaveAndLoadExactly)
{
    for (int seed : { 1, 2, 3 })
    {
        SCOPED_TRACE (seed);
        setAllAwayFromDefaults (seed);
        const auto saved = snapshot();
        ASSERT_EQ (saved.size(), 109u);
        ASSERT_TRUE (manager.saveUserPreset ("Round Trip"));

        // A second set of values, so that the load has to change the parameters back. The name is
        // the same in each round, so the file is replaced and its index stays 11.
        setAllAwayFromDefaults (seed + 100);
        manager.loadPreset (numFactory);
        EXPECT_EQ (differences (snapshot(), saved), "");
        EXPECT_EQ (manager.getCurrentName(), "ROUND TRIP");
    }
}

TEST_F (PresetManagerTest, AStaleRootAttributeFromARestoredStateIsWrittenAndIgnored)
{
    auto state = processor.parameters.copyState();
    // An index far outside the list: if loading took it from the file instead of from the position
    // in the list, the current index below would be wrong.
    state.setProperty ("presetIndex", 999, nullptr);
    processor.parameters.replaceState (state);

    ASSERT_TRUE (manager.saveUserPreset ("Stale"));
    const auto xml = juce::parseXML (presetFolder().getChildFile ("STALE.brixolan"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetIndex"), "999");

    manager.loadPreset (numFactory);
    EXPECT_EQ (manager.getCurrentIndex(), numFactory);
    EXPECT_EQ (manager.getCurrentName(), "STALE");
}

//==============================================================================
// What loading a hand-made or damaged file does. `unchanged` means every
// parameter keeps the value it had; otherwise every parameter is at its default
// but for the listed plain values.
struct LoadCase
{
    const char* what;
    juce::String content;
    bool unchanged;
    // Plain values by parameter id, read when unchanged is false. An empty map then means that the
    // whole set is at its defaults.
    PlainValues expected;
};

// Puts the children directly under the root, the one level at which PARAM elements are read.
juce::String presetWith (const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BRIXOLAN presetName=\"X\">" + children + "</BRIXOLAN>\n";
}

// Wraps the text in that many <a> elements: two levels around "x" give <a><a>x</a></a>.
juce::String nested (int levels, const juce::String& inside)
{
    return juce::String::repeatedString ("<a>", levels) + inside + juce::String::repeatedString ("</a>", levels);
}

TEST_F (PresetManagerTest, DamagedOrHandMadeFilesLoadAsSpecifiedAndNeverCrash)
{
    const juce::String cutoff500 = "<PARAM id=\"filter_cutoff\" value=\"500\"/>";

    // A missing, non-numeric or non-finite value counts as 0 and is then limited to the range, so
    // cutoff ends at 20 even for "inf"; 1e300 is finite and ends at the top, 20000. Nesting counts
    // element depth: with the root, maxPresetNesting - 2 levels stay one below the limit and load,
    // while maxPresetNesting levels exceed it by one. The refused rows must fail as a whole, even
    // where a valid cutoff comes first.
    const LoadCase cases[] = {
        { "plain values", presetWith (cutoff500 + "<PARAM id=\"voice_mode\" value=\"2\"/>"), false,
          { { "filter_cutoff", 500.0f }, { "voice_mode", 2.0f } } },
        { "missing value", presetWith ("<PARAM id=\"filter_cutoff\"/>"), false, { { "filter_cutoff", 20.0f } } },
        { "non-numeric value", presetWith ("<PARAM id=\"filter_cutoff\" value=\"loud\"/>"), false, { { "filter_cutoff", 20.0f } } },
        { "nan", presetWith ("<PARAM id=\"filter_cutoff\" value=\"nan\"/>"), false, { { "filter_cutoff", 20.0f } } },
        { "inf", presetWith ("<PARAM id=\"filter_cutoff\" value=\"inf\"/>"), false, { { "filter_cutoff", 20.0f } } },
        { "-inf", presetWith ("<PARAM id=\"master_volume\" value=\"-inf\"/>"), false, { { "master_volume", 0.0f } } },
        { "beyond a float", presetWith ("<PARAM id=\"filter_cutoff\" value=\"1e300\"/>"), false, { { "filter_cutoff", 20000.0f } } },
        { "out of range", presetWith ("<PARAM id=\"unison_voices\" value=\"99\"/>"), false, { { "unison_voices", 7.0f } } },
        { "duplicate id, later wins", presetWith (cutoff500 + "<PARAM id=\"filter_cutoff\" value=\"800\"/>"), false,
          { { "filter_cutoff", 800.0f } } },
        { "unknown ids, other tags and deeper PARAMs ignored",
          presetWith ("<PARAM id=\"no_such\" value=\"1\"/><param id=\"od_on\" value=\"1\"/><GROUP>" + cutoff500
                      + "</GROUP>text<PARAM value=\"3\"/>"),
          false, {} },
        { "no PARAM children", presetWith (""), false, {} },
        { "any root tag", "<other>" + cutoff500 + "</other>", false, { { "filter_cutoff", 500.0f } } },
        { "nesting within the limit", presetWith (cutoff500 + nested (maxPresetNesting - 2, "")), false,
          { { "filter_cutoff", 500.0f } } },
        { "not XML", "this is not a preset", true, {} },
        { "empty file", "", true, {} },
        { "truncated", presetWith (cutoff500).dropLastCharacters (20), true, {} },
        { "nested past the limit", presetWith (cutoff500 + nested (maxPresetNesting, "")), true, {} },
        { "nested to overflow the parser", nested (200000, ""), true, {} },
        { "nesting hidden in broken tags", presetWith (cutoff500 + juce::String::repeatedString ("<a b=\"x\">/>", 100)), true, {} },
        { "instruction before text, which hangs the parser", presetWith (cutoff500 + "<?p?>text"), true, {} },
        { "document type with entities",
          "<!DOCTYPE x [<!ENTITY a \"&a;\">]><BRIXOLAN>&a;" + cutoff500 + "</BRIXOLAN>", true, {} },
        { "entity that would expand into markup", presetWith ("&<PARAM id=\"od_on\" value=\"1\"/>;" + cutoff500), true, {} },
        { "larger than the limit",
          presetWith (cutoff500 + "<!--" + juce::String::repeatedString ("x", (int) maxPresetFileBytes) + "-->"), true, {} },
    };

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.what);
        // Leaves CASE as the sole user file in each round, so it has index 11 whatever the round
        // before did.
        presetFolder().deleteRecursively();
        writePresetFile ("CASE.brixolan", c.content);
        manager.rescanUserPresets();

        // Must come before the parameters are moved, because a load sets all of them. The snapshot
        // then differs from both the defaults and this preset, so a partly applied file would
        // show.
        manager.loadPreset (2);
        setAllAwayFromDefaults (i + 1);
        const auto before = snapshot();
        const auto loaded = manager.loadPreset (numFactory);

        if (c.unchanged)
        {
            // Nothing was loaded, so the preset before stays current.
            EXPECT_FALSE (loaded);
            EXPECT_EQ (differences (snapshot(), before), "");
            EXPECT_EQ (manager.getCurrentIndex(), 2);
            EXPECT_EQ (manager.getCurrentName(), "DEEP SUB BASS");
            continue;
        }

        EXPECT_TRUE (loaded);
        EXPECT_EQ (manager.getCurrentIndex(), numFactory);
        EXPECT_EQ (manager.getCurrentName(), "CASE");

        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            const auto id = ranged->getParameterID();

            // The map holds the exceptions; a parameter outside it must be at its default, which
            // also catches values taken from ignored elements.
            if (auto it = c.expected.find (id); it != c.expected.end())
                EXPECT_NEAR (plain (id), it->second, 1.0e-3f) << id;
            else
                EXPECT_TRUE (isAtDefault (*ranged)) << id;
        }
    }
}

TEST_F (PresetManagerTest, AFileGoneSinceTheRescanChangesNothingAndDoesNotBecomeCurrent)
{
    auto file = writePresetFile ("GONE.brixolan", presetWith ("<PARAM id=\"filter_cutoff\" value=\"500\"/>"));
    manager.rescanUserPresets();
    // Deleted without a rescan, so the manager still lists it at index 11 and finds out when it
    // tries to read it.
    file.deleteFile();

    manager.loadPreset (7);
    setAllAwayFromDefaults();
    const auto before = snapshot();

    // Receives the file the load tried, even though the load fails, so a caller can name it in a
    // message.
    juce::File fileTried;
    EXPECT_FALSE (manager.loadPreset (numFactory, &fileTried));
    EXPECT_EQ (fileTried, file);
    EXPECT_EQ (differences (snapshot(), before), "");
    EXPECT_EQ (manager.getCurrentIndex(), 7);
    EXPECT_EQ (manager.getCurrentName(), "PULSE KEYS");
}

//==============================================================================
// A rescan finds the current user file again wherever files added or removed
// ahead of it have moved it.
TEST_F (PresetManagerTest, RescanKeepsTheCurrentFileCurrent)
{
    writePresetFile ("M.brixolan", presetWith ("<PARAM id=\"filter_cutoff\" value=\"500\"/>"));
    writePresetFile ("P.brixolan", presetWith (""));
    manager.rescanUserPresets();
    ASSERT_TRUE (manager.loadPreset (numFactory)); // M

    // The steps build on each other: each starts from the folder that the one before it left, so
    // their order matters.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int expectedIndex;
        const char* expectedFile;
    };

    // M starts at 11. Adding A, b and Z gives A, b, M, P, Z and index 13; removing A moves M to
    // 12; removing Z, which is behind it, leaves 12.
    const Step steps[] = {
        { "files added before and after", [&] { writePresetFile ("A.brixolan", "<BRIXOLAN/>");
                                                writePresetFile ("b.brixolan", "<BRIXOLAN/>");
                                                writePresetFile ("Z.brixolan", "<BRIXOLAN/>"); },
          numFactory + 2, "M.brixolan" },
        { "a file before removed", [&] { presetFolder().getChildFile ("A.brixolan").deleteFile(); },
          numFactory + 1, "M.brixolan" },
        { "nothing changed", [] {}, numFactory + 1, "M.brixolan" },
        { "a file after removed", [&] { presetFolder().getChildFile ("Z.brixolan").deleteFile(); },
          numFactory + 1, "M.brixolan" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change();
        manager.rescanUserPresets();
        EXPECT_EQ (manager.getCurrentIndex(), step.expectedIndex);
        EXPECT_EQ (manager.getCurrentName(), "M");
        // An index can also be -1 or outside the list, so it is checked before it is used as a
        // position in the list.
        ASSERT_TRUE (juce::isPositiveAndBelow (manager.getCurrentIndex() - numFactory, manager.getUserPresetFiles().size()));
        EXPECT_EQ (manager.getUserPresetFiles()[manager.getCurrentIndex() - numFactory].getFileName(), step.expectedFile);
    }

    // The current file deleted: its name still describes the loaded sound,
    // but it has no place in the list any more.
    presetFolder().getChildFile ("M.brixolan").deleteFile();
    manager.rescanUserPresets();
    // With index -1 and the name kept, a caller must not take the index as a position without
    // checking it first.
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_EQ (manager.getCurrentName(), "M");

    // A factory preset or an index a host state carried is no file: untouched.
    manager.loadPreset (5);
    // "0" sorts ahead of the other user files and shifts them, but factory indices lie before all
    // user files and do not move.
    writePresetFile ("0.brixolan", "<BRIXOLAN/>");
    manager.rescanUserPresets();
    EXPECT_EQ (manager.getCurrentIndex(), 5);

    // The index is stored as given, not limited to the list as in loadPreset, and the rescan must
    // not take it for a user file that has vanished.
    manager.setCurrentPreset (999, "ELSEWHERE");
    manager.rescanUserPresets();
    EXPECT_EQ (manager.getCurrentIndex(), 999);
    EXPECT_EQ (manager.getCurrentName(), "ELSEWHERE");
}

//==============================================================================
// The list may change in the middle of a load or a save: the editor rescans
// or saves on the message thread while a host changes programs on its own,
// or the other way round. What becomes current is the preset whose values
// were loaded or written, by its name and by its index.

// Runs an action once, from within the next change of a parameter. The
// framework calls parameter listeners at once, on the changing thread, so
// the action runs in the middle of a load, as another thread's would.
class DuringNextChange : public juce::AudioProcessorParameter::Listener
{
public:
    DuringNextChange (juce::AudioProcessorParameter& p, std::function<void()> actionToRun)
        : parameter (p), action (std::move (actionToRun))
    {
        // The parameter keeps a plain pointer to this object, so the destructor has to take it out
        // again and the parameter must outlive it.
        parameter.addListener (this);
    }

    ~DuringNextChange() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        // The action is emptied before it is run, so a parameter change made by the action itself
        // calls back into an empty one and does not start it again.
        if (auto toRun = std::exchange (action, nullptr))
            toRun();
    }

    void parameterGestureChanged (int, bool) override {}

    bool hasRun() const { return action == nullptr; }

private:
    juce::AudioProcessorParameter& parameter;
    std::function<void()> action;
};

// A change to the folder, made and rescanned in the middle of a load or a
// save of "C" among "A" and "E", and where "C" is listed afterwards (-1: not
// at all).
struct ListChange
{
    const char* what;
    // A null name here or in the next field means that nothing is added or removed.
    const char* fileToAdd;
    const char* fileToRemove;
    int expectedPosition;
};

// Both tests reach A, C, E with C at position 1 before the change is made. Adding B makes it 2,
// removing A makes it 0, and D behind it leaves it at 1.
const ListChange listChanges[] = {
    { "a file added ahead", "B.brixolan", nullptr, 2 },
    { "a file ahead removed", nullptr, "A.brixolan", 0 },
    { "a file added behind", "D.brixolan", nullptr, 1 },
    { "the file itself removed", nullptr, "C.brixolan", -1 },
};

class PresetListChangeTest : public PresetManagerTest
{
protected:
    // Clears the files of the round before, writes new ones with a cutoff of their own and makes
    // factory preset 5 current, so no user file is current when the change happens.
    void startWith (std::initializer_list<const char*> fileNames)
    {
        for (const auto& f : presetFolder().findChildFiles (juce::File::findFiles, false))
            f.deleteFile();

        for (const auto* fileName : fileNames)
            writePresetFile (fileName, presetWith ("<PARAM id=\"filter_cutoff\" value=\"" + juce::String (cutoffOf (fileName)) + "\"/>"));

        manager.rescanUserPresets();
        manager.loadPreset (5);
    }

    // Each file's own cutoff, to tell which one was loaded.
    static int cutoffOf (const juce::String& fileName) { return 300 + 100 * (fileName[0] - 'A'); }

    // Changes the disk first and rescans after it, so the manager's list is already different when
    // the interrupted load or save goes on.
    void changeAndRescan (const ListChange& change)
    {
        if (change.fileToAdd != nullptr)
            writePresetFile (change.fileToAdd, presetWith (""));

        if (change.fileToRemove != nullptr)
            presetFolder().getChildFile (change.fileToRemove).deleteFile();

        manager.rescanUserPresets();
    }

    // The current preset, published and asked for, with the file at its index.
    std::string currentPreset()
    {
        PublishedPreset::Snapshot published;
        EXPECT_TRUE (manager.getPublishedPreset().read (published));
        const auto files = manager.getUserPresetFiles();
        // The framework's array returns a default-made element for an index outside it. A current
        // index of -1 or of a factory preset gives a negative position, hence an empty file and
        // the text "no file".
        const auto file = files[manager.getCurrentIndex() - numFactory];

        return (juce::String (manager.getCurrentIndex()) + " " + manager.getCurrentName()
                + " (" + (file == juce::File() ? juce::String ("no file") : file.getFileName()) + ")"
                + ", published " + juce::String (published.index) + " " + published.name).toStdString();
    }

    // Writes the same index and name twice, so a match with currentPreset also proves that the
    // published copy agrees with the manager: "13 C (C.brixolan), published 13 C".
    static std::string describe (int index, const juce::String& name, const juce::String& fileName)
    {
        return (juce::String (index) + " " + name + " (" + fileName + "), published " + juce::String (index) + " " + name).toStdString();
    }
};

TEST_F (PresetListChangeTest, APresetLoadedWhileTheListChangesIsCurrentByNameAndIndex)
{
    for (const auto& change : listChanges)
    {
        SCOPED_TRACE (change.what);
        startWith ({ "A.brixolan", "C.brixolan", "E.brixolan" });

        // The load of C sets parameters, which calls this listener from inside loadPreset. By then
        // the file has been read, so the load succeeds even in the round that deletes it.
        DuringNextChange rescan (*processor.getParameters()[0], [&] { changeAndRescan (change); });
        EXPECT_TRUE (manager.loadPreset (numFactory + 1));
        // Without this check the test could pass with the list never having changed during the
        // load.
        EXPECT_TRUE (rescan.hasRun());

        // The values are the file's; a file gone since keeps its name, as a
        // rescan would leave it, but no place in the list.
        EXPECT_NEAR (plain ("filter_cutoff"), (float) cutoffOf ("C"), 0.01f);

        if (change.expectedPosition >= 0)
            EXPECT_EQ (currentPreset(), describe (numFactory + change.expectedPosition, "C", "C.brixolan"));
        else
            EXPECT_EQ (currentPreset(), describe (-1, "C", "no file"));
    }
}

TEST_F (PresetListChangeTest, APresetSavedWhileTheListChangesIsCurrentByNameAndIndex)
{
    for (const auto& change : listChanges)
    {
        SCOPED_TRACE (change.what);
        startWith ({ "A.brixolan", "E.brixolan" });
        // Taken after startWith, so it describes factory preset 5 with no file at its index.
        const auto before = currentPreset();

        // The manager calls this from within the save, once the file is written and before the
        // save has settled which preset is current.
        manager.afterSaveRescan = [&] { changeAndRescan (change); };
        EXPECT_TRUE (manager.saveUserPreset ("c"));
        // The function refers to this round's loop variable, so it must not stay in the manager
        // after the round.
        manager.afterSaveRescan = nullptr;

        // A written file that is gone by then is no place to point at: the
        // current preset stays as it was.
        if (change.expectedPosition >= 0)
            EXPECT_EQ (currentPreset(), describe (numFactory + change.expectedPosition, "C", "C.brixolan"));
        else
            EXPECT_EQ (currentPreset(), before);
    }
}

// Whatever makes a preset current also publishes it for other threads.
TEST_F (PresetManagerTest, ThePublishedCurrentPresetFollowsEveryChange)
{
    const auto published = [this]
    {
        PublishedPreset::Snapshot s;
        EXPECT_TRUE (manager.getPublishedPreset().read (s));
        return std::make_pair (s.index, s.name);
    };

    using Current = std::pair<int, juce::String>;
    // The constructor must publish too, so a reader finds INIT before anything has been loaded.
    EXPECT_EQ (published(), Current (0, "INIT"));

    manager.loadPreset (3);
    EXPECT_EQ (published(), Current (3, "TUBE REESE"));

    ASSERT_TRUE (manager.saveUserPreset ("mine"));
    EXPECT_EQ (published(), Current (numFactory, "MINE"));

    // Sorts ahead of MINE and moves it from 11 to 12, so the rescan alone has to publish a new
    // index under the same name.
    writePresetFile ("A.brixolan", "<BRIXOLAN/>");
    manager.rescanUserPresets();
    EXPECT_EQ (published(), Current (numFactory + 1, "MINE"));

    // Readers can compare versions to notice a change, so setting a preset must alter the number.
    // Which number follows is left open.
    const auto version = manager.getPublishedPreset().getVersion();
    manager.setCurrentPreset (-3, "RESTORED");
    EXPECT_EQ (published(), Current (-3, "RESTORED"));
    EXPECT_NE (manager.getPublishedPreset().getVersion(), version);
}

TEST_F (PresetManagerTest, AMissingFolderIsRecreatedAndAnUnwritableOneRefusesTheSave)
{
    presetFolder().deleteRecursively();
    manager.rescanUserPresets();
    EXPECT_TRUE (presetFolder().isDirectory());

    // A plain file where the folder should be: nothing can be listed or saved.
    presetFolder().deleteRecursively();
    // A file occupies the folder's path, so the folder cannot be created. The scan must then give
    // an empty list and the save must fail without replacing that file.
    presetFolder().replaceWithText ("in the way");
    manager.rescanUserPresets();
    EXPECT_TRUE (manager.getUserPresetFiles().isEmpty());
    EXPECT_FALSE (manager.saveUserPreset ("Nowhere"));
    EXPECT_EQ (presetFolder().loadFileAsString(), "in the way");
}

} // namespace
} // namespace brixolan::test
