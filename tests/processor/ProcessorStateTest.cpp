// The state blob and the host's programs, through the processor's
// juce::AudioProcessor interface.

#include "FactoryPresets.h"
#include "ProcessorFixture.h"
#include "StateBlob.h"
#include "StateBlobTexts.h"

#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <vector>

namespace brixolan::test
{
namespace
{

// Sends the text through the framework's own parser and writer, so the blob has the layout a host
// would store. Text that does not parse gives an empty block, so a malformed text needs wrapText
// instead, which keeps its bytes as they are.
juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

class ProcessorStateTest : public ProcessorFixture
{
protected:
    // Values come in the order of getParameters(), so two results can be compared by index. The
    // cast is needed because the ID is read from RangedAudioParameter; a parameter of another kind
    // would be left out.
    static std::vector<float> allValues (BrixolanProcessor& processor)
    {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values.push_back (rawValue (processor, ranged->paramID));
        return values;
    }

    static juce::MemoryBlock stateOf (BrixolanProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    static void restore (BrixolanProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // One parameter of each kind away from its default, and a current preset.
    static void changeSound (BrixolanProcessor& processor)
    {
        setParameter (processor, "filter_cutoff", 5000.0f); // skewed float
        setParameter (processor, "tube_drive", 0.35f);      // linear float
        setParameter (processor, "osc1_semi", 7.0f);        // int
        setParameter (processor, "od_on", 1.0f);            // bool
        setParameter (processor, "voice_mode", 2.0f);       // choice
        setParameter (processor, "step_16", 0.0f);          // step switch
        processor.presetManager.setCurrentPreset (4, "ACID MORPH 303");
    }
};

TEST_F (ProcessorStateTest, ABlobRestoresEveryValueAndThePresetIntoAFreshInstance)
{
    auto source = makeProcessor();
    changeSound (*source);
    const auto blob = stateOf (*source);

    auto target = makeProcessor();
    ASSERT_NE (allValues (*target), allValues (*source));
    restore (*target, blob);

    const auto expected = allValues (*source);
    EXPECT_EQ (expected.size(), 109u);
    EXPECT_EQ (allValues (*target), expected);
    EXPECT_EQ (target->presetManager.getCurrentName(), "ACID MORPH 303");
    EXPECT_EQ (target->presetManager.getCurrentIndex(), 4);

    // The named preset is not loaded again: its own values differ.
    EXPECT_NEAR (rawValue (*target, "filter_cutoff"), 5000.0f, 0.01f);
    EXPECT_FALSE (target->parameters.getParameter ("arp_on")->getValue() > 0.5f);

    // The blob as a host stores it: the parameter tree with the preset.
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BRIXOLAN");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "ACID MORPH 303");
    EXPECT_EQ (xml->getIntAttribute ("presetIndex"), 4);
    EXPECT_EQ (xml->getNumChildElements(), 109);
}

// A host may run under a locale whose decimal separator is a comma; the
// blob must still carry the values, not "0,35".
TEST_F (ProcessorStateTest, TheBlobIsTheSameUnderACommaLocale)
{
    // The grouping string holds the character code 3, three digits to a group, so a stream with
    // this facet writes 5000 as "5.000". Read back by the classic rules, that would be 5.
    struct CommaDecimal : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    auto source = makeProcessor();
    changeSound (*source);
    const auto classicBlob = stateOf (*source);

    // The new locale owns the facet and deletes it with its last copy. The global locale belongs
    // to the whole process, so the swap spans just one save; left in place, it would reach the
    // tests that run afterwards.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimal));
    const auto commaBlob = stateOf (*source);
    std::locale::global (previous);

    EXPECT_EQ (commaBlob, classicBlob);

    // Reading happens after the old locale is back, so this step checks what the bytes written
    // under the comma locale carry.
    auto target = makeProcessor();
    restore (*target, commaBlob);
    EXPECT_EQ (allValues (*target), allValues (*source));
}

// makeBlob runs inside the test, not when the cases are registered, so a blob of two megabytes
// exists only while its test runs. The name is a bare pointer and must outlive the case, as a
// string literal does.
struct BlobCase
{
    const char* name;
    std::function<juce::MemoryBlock()> makeBlob;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlobCase. Without it, a failing case is printed as raw bytes.
void PrintTo (const BlobCase& c, std::ostream* os) { *os << c.name; }

// Adds WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second Test base would be ambiguous.
class UnusableBlobTest : public ProcessorStateTest, public ::testing::WithParamInterface<BlobCase>
{
};

// An unusable blob changes nothing: no parameter and not the current preset.
TEST_P (UnusableBlobTest, ChangesNothing)
{
    auto processor = makeProcessor();
    changeSound (*processor);
    const auto before = allValues (*processor);

    const auto blob = GetParam().makeBlob();
    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (allValues (*processor), before);
    EXPECT_EQ (processor->presetManager.getCurrentName(), "ACID MORPH 303");
    EXPECT_EQ (processor->presetManager.getCurrentIndex(), 4);
}

// Builds a small state that disagrees with changeSound: cutoff 300 against 5000, od_on 0 against
// 1, preset X at 2 against ACID MORPH 303 at 4. A blob that is wrongly applied therefore shows up
// in the comparison. The attributes go into the root tag unescaped, so the caller must pass valid
// XML.
juce::String paramsXml (const juce::String& root, const juce::String& attributes = {})
{
    return "<" + root + " presetName=\"X\" presetIndex=\"2\" " + attributes
         + "><PARAM id=\"filter_cutoff\" value=\"300\"/><PARAM id=\"od_on\" value=\"0\"/></" + root + ">";
}

// The cases outlive this function, so the lambdas own what they need: the loop at the end copies
// each crafted text into its capture, as the vector it comes from is gone once the loop ends.
std::vector<BlobCase> unusableBlobs()
{
    // Cases built with wrapText need exact bytes; those built with blobFromXml are well-formed XML
    // and must be turned down for their root or their size. MarkerOnly cuts the 9 bytes of an
    // empty wrapped text (4 marker, 4 length, 1 null) down to 8, so no text follows the header.
    std::vector<BlobCase> blobs {
        BlobCase { "Empty", [] { return juce::MemoryBlock(); } },
        BlobCase { "RandomBytes", [] {
                      // The fixed seed gives the same bytes on each run, so a failure can be
                      // repeated.
                      juce::Random random (1234);
                      juce::MemoryBlock block (4096);
                      random.fillBitsRandomly (block.getData(), block.getSize());
                      return block; } },
        BlobCase { "MarkerOnly", [] { auto b = wrapText (""); b.setSize (8); return b; } },
        BlobCase { "NegativeLength", [] {
                      auto block = wrapText (paramsXml ("BRIXOLAN").toStdString());
                      // Word 0 is the marker and word 1 the length. On a little-endian machine
                      // these bits read as the signed length -2147483648, while the text behind
                      // them is a good state, so the length alone must cause the refusal.
                      static_cast<juce::uint32*> (block.getData())[1] = 0x80000000u;
                      return block; } },
        BlobCase { "NotXml", [] { return wrapText ("this is not XML at all"); } },
        BlobCase { "TruncatedXml", [] { return wrapText (paramsXml ("BRIXOLAN").dropLastCharacters (20).toStdString()); } },
        BlobCase { "AnotherRoot", [] { return blobFromXml (paramsXml ("SOMETHING_ELSE")); } },
        BlobCase { "ARootThatOnlyStartsRight", [] { return blobFromXml (paramsXml ("BRIXOLAN2")); } },
        BlobCase { "DeepNesting", [] { return wrapText (deeplyNested (200000)); } },
        BlobCase { "NestingBeyondTheLimit", [] { return wrapText (deeplyNested (StateBlob::maxNestingDepth)); } },
        BlobCase { "HugeBlob", [] {
                      // 2 << 20 is 2097152 characters of padding in one root attribute. Root,
                      // preset and parameters are otherwise acceptable, so only the size speaks
                      // against this blob.
                      return blobFromXml (paramsXml ("BRIXOLAN", "pad=\"" + juce::String::repeatedString ("x", 2 << 20) + "\"")); } },
        BlobCase { "DocumentTypeDeclaration", [] {
                      // The text after the declaration is a state that would be applied on its
                      // own, so this case fails if the declaration is merely skipped.
                      return wrapText ("<!DOCTYPE BRIXOLAN [<!ENTITY a \"b\">]>" + paramsXml ("BRIXOLAN").toStdString()); } },
    };

    // Refused before parsing: the parser would hang, recurse without bound or
    // take markup as text on these.
    for (auto& crafted : textsTheParserMishandles())
        blobs.push_back ({ crafted.name, [text = crafted.text] { return wrapText (text); } });

    return blobs;
}

// GoogleTest appends the returned name to the test's name, so case names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Blobs, UnusableBlobTest, ::testing::ValuesIn (unusableBlobs()),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ProcessorStateTest, ALowerCaseRootIsAcceptedAndTheTreeKeepsItsType)
{
    auto processor = makeProcessor();
    restore (*processor, blobFromXml (paramsXml ("brixolan")));

    EXPECT_NEAR (rawValue (*processor, "filter_cutoff"), 300.0f, 0.01f);
    EXPECT_EQ (processor->presetManager.getCurrentName(), "X");
    EXPECT_EQ (processor->presetManager.getCurrentIndex(), 2);

    const auto blob = stateOf (*processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BRIXOLAN");
}

TEST_F (ProcessorStateTest, ParametersTheBlobLacksOrCannotSayKeepTheirValues)
{
    auto processor = makeProcessor();
    changeSound (*processor);
    const auto before = allValues (*processor);

    // No child for "tube_drive" and "voice_mode", nan and inf for others, a
    // child without a value for "osc1_semi", and new values for two more.
    restore (*processor, blobFromXml ("<BRIXOLAN presetName=\"PARTIAL\">"
                                      "<PARAM id=\"filter_cutoff\" value=\"nan\"/>"
                                      "<PARAM id=\"osc1_octave\" value=\"inf\"/>"
                                      "<PARAM id=\"step_01\" value=\"-inf\"/>"
                                      "<PARAM id=\"osc1_semi\"/>"
                                      "<PARAM id=\"od_on\" value=\"0\"/>"
                                      "<PARAM id=\"glide\" value=\"200\"/>"
                                      "<PARAM id=\"no_such_parameter\" value=\"1\"/>"
                                      "</BRIXOLAN>"));

    EXPECT_NEAR (rawValue (*processor, "filter_cutoff"), 5000.0f, 0.01f);
    EXPECT_NEAR (rawValue (*processor, "tube_drive"), 0.35f, 1.0e-6f);
    EXPECT_EQ (rawValue (*processor, "voice_mode"), 2.0f);
    EXPECT_EQ (rawValue (*processor, "osc1_octave"), 0.0f);
    EXPECT_EQ (rawValue (*processor, "step_01"), 1.0f);
    EXPECT_EQ (rawValue (*processor, "osc1_semi"), 0.0f); // no value: the default
    EXPECT_EQ (rawValue (*processor, "od_on"), 0.0f);
    EXPECT_NEAR (rawValue (*processor, "glide"), 200.0f, 0.01f);

    // Nothing else moved, and missing preset fields read as the defaults.
    auto after = allValues (*processor);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i] ? 1 : 0;
    EXPECT_EQ (changed, 3); // osc1_semi, od_on, glide
    EXPECT_EQ (processor->presetManager.getCurrentName(), "PARTIAL");
    EXPECT_EQ (processor->presetManager.getCurrentIndex(), 0);

    // The framework renders the restored values; none is non-finite.
    for (auto value : after)
        EXPECT_TRUE (std::isfinite (value));
}

// The last value a host was told of, per parameter index.
class HostView : public juce::AudioProcessorListener
{
public:
    explicit HostView (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~HostView() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        notified[index] = newValue;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::map<int, float> notified;
};

void setEveryParameterAtRandom (juce::AudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (random.nextFloat());
        parameter->endChangeGesture();
    }
}

std::vector<float> normalisedValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Host automation leaves switches between on and off (a raw 0.47); a restore
// must still put every parameter, switches and choices included, exactly at
// the stored value and tell the host about each one it moved.
TEST_F (ProcessorStateTest, ARestorePutsEveryParameterAtTheStoredValueWhateverTheHostHadSet)
{
    auto source = makeProcessor();
    changeSound (*source);
    const auto blob = stateOf (*source);
    const auto expected = normalisedValues (*source);
    ASSERT_EQ (expected.size(), 109u);

    for (int seed : { 18, 1802, 4711 })
    {
        auto target = makeProcessor();
        juce::Random random (seed);
        setEveryParameterAtRandom (*target, random);
        const auto before = normalisedValues (*target);

        HostView host (*target);
        restore (*target, blob);

        const auto& parameters = target->getParameters();
        for (int i = 0; i < parameters.size(); ++i)
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameters[i])->paramID;
            EXPECT_NEAR (parameters[i]->getValue(), expected[(size_t) i], 1.0e-6f) << id << ", seed " << seed;

            if (std::abs (before[(size_t) i] - expected[(size_t) i]) > 1.0e-6f)
            {
                const auto told = host.notified.find (i);
                EXPECT_NE (told, host.notified.end()) << id << ": the host was not told, seed " << seed;
                if (told != host.notified.end())
                    EXPECT_NEAR (told->second, expected[(size_t) i], 1.0e-6f) << id << ", seed " << seed;
            }
        }
    }
}

// Only what the blob states is set: a switch it does not mention, or whose
// value it cannot say, stays exactly where the host left it.
TEST_F (ProcessorStateTest, ASwitchTheBlobDoesNotStateKeepsWhatTheHostSet)
{
    auto processor = makeProcessor();
    for (const auto* id : { "od_on", "fuzz_on", "step_03" })
        processor->parameters.getParameter (id)->setValueNotifyingHost (0.47f);

    restore (*processor, blobFromXml ("<BRIXOLAN><PARAM id=\"fuzz_on\" value=\"nan\"/>"
                                      "<PARAM id=\"step_03\" value=\"0\"/></BRIXOLAN>"));

    EXPECT_EQ (processor->parameters.getParameter ("od_on")->getValue(), 0.47f);
    EXPECT_EQ (processor->parameters.getParameter ("fuzz_on")->getValue(), 0.47f);
    EXPECT_EQ (processor->parameters.getParameter ("step_03")->getValue(), 0.0f);
}

TEST_F (ProcessorStateTest, NestingWithinTheLimitIsStillRead)
{
    auto processor = makeProcessor();
    auto text = deeplyNested (StateBlob::maxNestingDepth - 2);
    restore (*processor, wrapText (text));

    EXPECT_EQ (processor->presetManager.getCurrentName(), "DEEP");
}

//==============================================================================
TEST_F (ProcessorStateTest, ProgramsAreTheFactoryPresetsThenTheUserFiles)
{
    auto processor = makeProcessor();
    const auto& factory = getFactoryPresets();

    ASSERT_EQ (processor->getNumPrograms(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (processor->getProgramName (i), factory[(size_t) i].name);

    // An index outside the list names no program.
    for (int index : { -1, 11, 999, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_EQ (processor->getProgramName (index), juce::String()) << index;

    processor->setCurrentProgram (4);
    EXPECT_EQ (processor->getCurrentProgram(), 4);
    EXPECT_EQ (processor->presetManager.getCurrentName(), "ACID MORPH 303");
    EXPECT_EQ (rawValue (*processor, "arp_on"), 1.0f);

    processor->setCurrentProgram (-1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    processor->setCurrentProgram (1000);
    EXPECT_EQ (processor->getCurrentProgram(), 10);

    // The host cannot rename programs.
    processor->changeProgramName (3, "RENAMED");
    EXPECT_EQ (processor->getProgramName (3), "TUBE REESE");
}

TEST_F (ProcessorStateTest, UserPresetFilesFollowTheFactoryPrograms)
{
    const auto folder = home.getPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("my bass.brixolan").replaceWithText ("<BRIXOLAN/>"));
    ASSERT_TRUE (folder.getChildFile (".brixolan").replaceWithText ("<BRIXOLAN/>"));
    ASSERT_TRUE (folder.getChildFile (" .brixolan").replaceWithText ("<BRIXOLAN/>"));

    auto processor = makeProcessor();

    // The blank name sorts first and, a host refusing nameless programs, is
    // named by its program number; a file named only by the extension counts
    // it as its name.
    ASSERT_EQ (processor->getNumPrograms(), 14);
    EXPECT_EQ (processor->getProgramName (11), "PRESET 12");
    EXPECT_EQ (processor->getProgramName (12), ".BRIXOLAN");
    EXPECT_EQ (processor->getProgramName (13), "MY BASS");
    EXPECT_EQ (processor->getProgramName (14), juce::String());
}

// A project saved while a user preset was current, opened where that preset
// does not exist: the index and name stay for the display, the host sees
// only programs it knows, and the restored values stay.
TEST_F (ProcessorStateTest, AStoredPresetIndexBeyondTheListIsKeptButNotReported)
{
    auto source = makeProcessor();
    changeSound (*source);

    for (int storedIndex : { 11, 999, -7 })
    {
        source->presetManager.setCurrentPreset (storedIndex, "SOMEONE ELSES PAD");
        const auto blob = stateOf (*source);

        auto target = makeProcessor();
        restore (*target, blob);

        EXPECT_EQ (target->presetManager.getCurrentIndex(), storedIndex);
        EXPECT_EQ (target->presetManager.getCurrentName(), "SOMEONE ELSES PAD");
        EXPECT_TRUE (juce::isPositiveAndBelow (target->getCurrentProgram(), target->getNumPrograms())) << storedIndex;
        EXPECT_EQ (allValues (*target), allValues (*source)) << storedIndex;
    }
}

// A user preset saved after the host built its program list lies beyond
// what the host knows; the host must not see it as the current program.
TEST_F (ProcessorStateTest, AProgramAddedAfterConstructionIsNotReportedCurrent)
{
    auto processor = makeProcessor();
    ASSERT_TRUE (processor->presetManager.saveUserPreset ("NEW ONE"));
    ASSERT_EQ (processor->getNumPrograms(), 12);
    ASSERT_EQ (processor->presetManager.getCurrentIndex(), 11);

    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (11), "NEW ONE");
}

} // namespace
} // namespace brixolan::test
