/*
 * Fills a one-argument label format in a single left-to-right pass, and remembers a label's format
 * so that it can be filled again after the label's text has been overwritten.
 */
#include "ui/text_format.h"

#include "engine/ui/text.h"

namespace QuorvGamesSDKSlim::UI {

std::string FormatWithArgument(std::string_view format, std::string_view argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const std::string_view rest = format.substr(i);
        if (rest.starts_with("{0}")) {
            out += argument;
            // The loop's own step takes the third character. The argument is not scanned again, so
            // braces in it stay as they are.
            i += 2;
        } else if (rest.starts_with("{{") || rest.starts_with("}}")) {
            // One brace is kept and its twin skipped: "{{0}}" comes out as "{0}", not as the
            // argument.
            out.push_back(format[i]);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

void CapturedTextFormat::Show(hex::Text& label, std::string_view argument) {
    // Must come before SetText, which replaces the text holding the format.
    if (!m_captured) Set(label.text());
    label.SetText(FormatWithArgument(m_TextFormat, argument));
}

void CapturedTextFormat::Set(std::string format) {
    m_TextFormat = std::move(format);
    m_captured = true;
}

}  // namespace QuorvGamesSDKSlim::UI
