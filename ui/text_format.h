#pragma once
// Label texts written at design time as a format with one argument: "+{0}", "{0} coins",
// "Dummy ads: {0}". The layouts write the format into the label itself; the code that fills it
// captures it on first use.

#include <string>
#include <string_view>

namespace hex {
class Text;
}

namespace QuorvGamesSDKSlim::UI {

// `format` with every "{0}" replaced by `argument` ("{{" and "}}" stand for single braces).
// A format without "{0}" is returned as it is.
std::string FormatWithArgument(std::string_view format, std::string_view argument);

// A label's design-time format, captured from the label's own text the first time it is
// used (the text holds "{0}" with a prefix or suffix around it, "+{0}", "{0} coins"). Later
// changes of the label's text do not change the format.
class CapturedTextFormat {
public:
    // Captures on first use, then sets the label to the format filled with `argument`.
    void Show(hex::Text& label, std::string_view argument);
    // Sets the format without reading a label (the earn message's "+{0}").
    void Set(std::string format);

    bool IsCaptured() const { return m_captured; }
    const std::string& Format() const { return m_TextFormat; }

private:
    std::string m_TextFormat;
    bool m_captured = false;
};

}  // namespace QuorvGamesSDKSlim::UI
