/*
 * Builds a LarkProperties store full of awkward values and turns a store into text lines that
 * tests can compare. dump walks the five tables in a fixed order and starts each line with a
 * letter for its table, so an id used in two tables gives two distinct lines.
 */
#include "PropertiesTestSupport.h"

#include <cstdio>

#include "support/ShownText.h"

namespace propertiestest {

std::vector<std::string> dump(const Lark::LarkProperties& store) {
    std::vector<std::string> lines;
    for (const auto& [id, value] : store.Integers()) {
        lines.push_back("I " + shownText(id) + "=" + std::to_string(value));
    }
    for (const auto& [id, value] : store.Booleans()) {
        lines.push_back("B " + shownText(id) + "=" + (value ? "1" : "0"));
    }
    for (const auto& [id, value] : store.Doubles()) {
        char text[64];
        // 17 significant digits tell any two different finite doubles apart, so a changed value
        // cannot hide behind rounding.
        std::snprintf(text, sizeof text, "%.17g", value);
        lines.push_back("D " + shownText(id) + "=" + text);
    }
    for (const auto& [id, value] : store.Strings()) {
        lines.push_back("S " + shownText(id) + "=" + shownText(value));
    }
    for (const auto& [id, items] : store.StringVectors()) {
        std::string line = "V " + shownText(id) + "=[";
        for (size_t i = 0; i < items.size(); ++i) {
            line += (i == 0 ? "" : "|") + shownText(items[i]);
        }
        lines.push_back(line + "]");
    }
    return lines;
}

Lark::LarkProperties everyType() {
    Lark::LarkProperties store;
    store.SetInteger(u"min", INT32_MIN);
    store.SetInteger(u"max", INT32_MAX);
    store.SetInteger(u"zero", 0);
    store.SetBoolean(u"on", true);
    store.SetBoolean(u"off", false);
    store.SetDouble(u"half", -0.5);
    store.SetDouble(u"big", 123456789.5);
    store.SetString(u"markup", u"<a href=\"x\">Tom & Jerry's</a>");
    // Text that already looks escaped: decoding it once too often would turn the leading &lt; into
    // a less-than sign and change the value.
    store.SetString(u"entity text", u"&lt; stays &amp;lt;, &unknown; and & alone");
    store.SetString(u"blanks", u"two  blanks,   three");
    store.SetString(u"lines", u"first\nsecond");
    store.SetString(u"wide", u"\u00E9t\u00E9 \u20AC \u4E2D \U0001F600");
    store.SetString(u"empty", u"");
    store.SetString(u"", u"empty id");
    store.SetString(u"id \"with\" <marks> & \u00E9", u"x");
    store.SetStringVector(u"names", {u"one", u"two & three", u"<four>", u"", u"f\u00FCnf"});
    store.SetStringVector(u"none", {});
    store.SetInteger(u"names", 3);
    return store;
}

}  // namespace propertiestest
