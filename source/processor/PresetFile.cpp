/*
 * Reads and writes user preset files, and formats the numbers stored in them. Reading checks the
 * file's kind and size before loading it, then hands the text to the guarded XML parser. Writing
 * goes to a temporary file in the target's own folder, and only a complete, flushed file is moved
 * over the target. Numbers are printed with about 16 significant digits and then shortened, so a
 * float survives the trip through text.
 */
#include "PresetFile.h"

#include "XmlSafety.h"

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace brixolan
{

namespace
{
    //==============================================================================
    // The framework's shortening of a number text: trailing zeros after the
    // point go (one digit stays), and so do the exponent's plus sign, its
    // leading zeros, and an exponent of zero altogether.
    std::string shortenNumberText (const std::string& text)
    {
        // Traced: "1.500000000000000e+06" splits into mantissa and exponent, which become "1.5"
        // and "e6".
        auto mantissa = text;
        std::string exponent;

        if (const auto e = text.find ('e'); e != std::string::npos)
        {
            mantissa = text.substr (0, e);
            size_t i = e + 1;
            std::string sign;

            if (i < text.size() && text[i] == '-')
            {
                sign = "-";
                ++i;
            }
            else if (i < text.size() && text[i] == '+')
            {
                ++i;
            }

            while (i < text.size() && text[i] == '0')
                ++i;

            // An exponent of only zeros has been skipped to its end, so nothing is appended.
            if (i < text.size())
                exponent = "e" + sign + text.substr (i);
        }

        // Without a point the zeros are significant: "100" must not become "1".
        if (const auto point = mantissa.find ('.'); point != std::string::npos && point > 0)
        {
            auto keep = mantissa.find_last_not_of ('0') + 1;

            // Only zeros followed the point, so one is kept: "2.000" becomes "2.0".
            if (keep == point + 1 && keep < mantissa.size())
                ++keep;

            mantissa.resize (keep);
        }

        return mantissa + exponent;
    }

    // Gives 16 significant digits at each magnitude: 15 decimals for 1 to 10, one fewer per
    // further power of ten, and one more per leading zero after the point. The caller passes only
    // values above 1e-5 and below 1e6.
    int decimalPlacesFor (double absValue) noexcept
    {
        if (absValue < 1.0)
        {
            if (absValue >= 1.0e-3)
            {
                if (absValue >= 1.0e-1) return 16;
                if (absValue >= 1.0e-2) return 17;
                return 18;
            }

            if (absValue >= 1.0e-4) return 19;
            return 20;
        }

        if (absValue < 1.0e3)
        {
            if (absValue < 1.0e1) return 15;
            if (absValue < 1.0e2) return 14;
            return 13;
        }

        if (absValue < 1.0e4) return 12;
        if (absValue < 1.0e5) return 11;
        return 10;
    }

    bool isRegularFile (const juce::File& file)
    {
        // With an error code the call does not throw; a missing or unreadable path simply gives
        // false.
        std::error_code error;
        return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error);
    }
} // namespace

//==============================================================================
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    // A FIFO or a device named like a preset would block or never end.
    if (! isRegularFile (file) || file.getSize() > maxPresetFileBytes)
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock data;
    // Asks for one byte over the limit, so a file that grew after the size check is noticed and
    // refused instead of being cut off silently.
    in.readIntoMemoryBlock (data, (ssize_t) maxPresetFileBytes + 1);

    if ((juce::int64) data.getSize() > maxPresetFileBytes)
        return {};

    return parseXmlSafely (juce::String::createStringFromData (data.getData(), (int) data.getSize()),
                           maxPresetNesting);
}

juce::String presetValueText (double value)
{
    // A parameter never holds such a value; reading one back gives 0 anyway.
    if (! std::isfinite (value))
        return "0.0";

    std::ostringstream out;
    // A new stream starts with the global locale, which could print a comma; shortenNumberText
    // looks for a point.
    out.imbue (std::locale::classic());
    const auto absValue = std::abs (value);

    // Zero comes this way too: "0.000000000000000e+00" shortens to "0.0".
    if (absValue >= 1.0e6 || absValue <= 1.0e-5)
    {
        out << std::scientific << std::setprecision (15) << value;
        return shortenNumberText (out.str());
    }

    // The cast to int is defined only because values of 1e6 and above have already returned. Whole
    // numbers get one decimal, so 3 becomes "3.0".
    if ((double) (int) value == value)
    {
        out << std::fixed << std::setprecision (1) << value;
        return out.str();
    }

    out << std::fixed << std::setprecision (decimalPlacesFor (absValue)) << value;
    return shortenNumberText (out.str());
}

bool writePresetXml (const juce::XmlElement& xml, const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    // An empty File means that no free name has been found yet; after eight taken names the save
    // gives up.
    juce::File temporary;

    // Hidden and without the preset extension, so that no rescan lists it.
    for (int attempt = 0; attempt < 8 && temporary == juce::File(); ++attempt)
    {
        const auto candidate = folder.getChildFile (".brixolan-save-"
                                                    + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                                    + ".tmp");
        if (! candidate.exists())
            temporary = candidate;
    }

    if (temporary == juce::File())
        return false;

    bool written = false;

    {
        // The inner scope closes the stream before the file is moved or deleted, which Windows can
        // refuse while it is open.
        juce::FileOutputStream out (temporary);

        if (out.openedOk())
        {
            // The stream opens an existing file at its end, so a file that appeared since the
            // exists() check is emptied first.
            written = out.setPosition (0) && out.truncate().wasOk();

            if (written)
            {
                xml.writeTo (out, juce::XmlElement::TextFormat());
                out.flush(); // forces an fsync on POSIX, before the move makes the file visible
                // Checked after the flush, because buffered data may fail only when it reaches the
                // disk.
                written = out.getStatus().wasOk();
            }
        }
    }

    if (written && temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}

} // namespace brixolan
