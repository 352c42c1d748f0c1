/*
 * Keeps typed values in one map per type and looks them up by id. The getters go through two
 * shared helpers, one silent and one that logs a miss, while the setters write straight to the map
 * of their type. No value is converted between types, so an integer stored under an id is not
 * found by the string getter. Getters return copies, which later changes to the store do not
 * affect.
 */
#include "framework/core/LarkProperties.h"

#include <string_view>

#include "engine/core/KEngineLog.h"
#include "framework/core/LarkFormat.h"

namespace Lark {

namespace {

// The default must have exactly the table's value type, since both decide the template argument. A
// lookup by find leaves the table unchanged, so asking for an unknown id does not create it.
template <typename Value>
Value valueOr(const std::map<std::u16string, Value>& table, const std::u16string& id, const Value& defaultValue) {
    const auto found = table.find(id);
    return found != table.end() ? found->second : defaultValue;
}

// A miss of a getter without a default: the fixed default, and a warning naming the id.
template <typename Value>
Value valueOrWarn(const std::map<std::u16string, Value>& table, const std::u16string& id, std::string_view warning) {
    const auto found = table.find(id);
    if (found != table.end()) {
        return found->second;
    }
    // The finished text goes through "%s" because an id may itself contain a percent sign, which
    // the log would otherwise take as a format.
    KEngineLog::log("%s", Format(warning, id).c_str());
    // Value initialization gives false, 0, 0.0 or an empty string or vector, in line with the
    // defaults the warnings name.
    return Value{};
}

}  // namespace

bool LarkProperties::GetBooleanOr(const std::u16string& id, bool defaultValue) const {
    return valueOr(booleans, id, defaultValue);
}

bool LarkProperties::GetBoolean(const std::u16string& id) const {
    return valueOrWarn(booleans, id, "Warning: %s Boolean Variable not found. {Default = false;}");
}

int32_t LarkProperties::GetIntegerOr(const std::u16string& id, int32_t defaultValue) const {
    return valueOr(integers, id, defaultValue);
}

int32_t LarkProperties::GetInteger(const std::u16string& id) const {
    return valueOrWarn(integers, id, "Warning: %s Integer Variable not found. {Default = 0;}");
}

double LarkProperties::GetDoubleOr(const std::u16string& id, double defaultValue) const {
    return valueOr(doubles, id, defaultValue);
}

double LarkProperties::GetDouble(const std::u16string& id) const {
    return valueOrWarn(doubles, id, "Warning: %s Double Variable not found. {Default = 0.0;}");
}

std::u16string LarkProperties::GetStringOr(const std::u16string& id, const std::u16string& defaultValue) const {
    return valueOr(strings, id, defaultValue);
}

std::u16string LarkProperties::GetString(const std::u16string& id) const {
    return valueOrWarn(strings, id, "Warning: %s String Variable not found. {Default = ;}");
}

// There is no silent form for vectors, so a caller that expects the id to be absent can ask
// HasStringVector first and avoid the log line.
LarkProperties::StringVector LarkProperties::GetStringVector(const std::u16string& id) const {
    return valueOrWarn(stringVectors, id, "Warning: %s String Vector not found. Default = {}");
}

void LarkProperties::SetBoolean(const std::u16string& id, bool value) {
    booleans[id] = value;
}

void LarkProperties::SetInteger(const std::u16string& id, int32_t value) {
    integers[id] = value;
}

void LarkProperties::SetDouble(const std::u16string& id, double value) {
    doubles[id] = value;
}

void LarkProperties::SetString(const std::u16string& id, const std::u16string& value) {
    strings[id] = value;
}

void LarkProperties::SetStringVector(const std::u16string& id, const StringVector& value) {
    stringVectors[id] = value;
}

// The presence checks tell a stored empty, zero or false value from a missing one, which the plain
// getters answer alike.
bool LarkProperties::HasString(const std::u16string& id) const {
    return strings.count(id) != 0;
}

bool LarkProperties::HasInteger(const std::u16string& id) const {
    return integers.count(id) != 0;
}

bool LarkProperties::HasBoolean(const std::u16string& id) const {
    return booleans.count(id) != 0;
}

bool LarkProperties::HasDouble(const std::u16string& id) const {
    return doubles.count(id) != 0;
}

bool LarkProperties::HasStringVector(const std::u16string& id) const {
    return stringVectors.count(id) != 0;
}

// Every table must be emptied here; one left out would keep its old entries when the store is
// filled again. A new table needs its own line.
void LarkProperties::Clear() {
    stringVectors.clear();
    booleans.clear();
    strings.clear();
    integers.clear();
    doubles.clear();
}

}  // namespace Lark
