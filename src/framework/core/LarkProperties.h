#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Lark {

// A typed key-value store: five independent tables (string vectors, booleans, strings, integers,
// doubles), each keyed by an id compared exactly, character by character. One id may name a
// value in several tables at once. Each table is ordered by id, which is the order the
// properties writer stores entries in.
//
// The Get...Or forms answer the caller's default silently. The plain Get forms answer a fixed
// default (false, 0, 0.0, empty) and hand a warning naming the id to the engine log.
class LarkProperties {
public:
    using StringVector = std::vector<std::u16string>;

    LarkProperties() = default;
    virtual ~LarkProperties() = default;

    virtual bool GetBooleanOr(const std::u16string& id, bool defaultValue) const;
    virtual bool GetBoolean(const std::u16string& id) const;
    virtual int32_t GetIntegerOr(const std::u16string& id, int32_t defaultValue) const;
    virtual int32_t GetInteger(const std::u16string& id) const;
    virtual double GetDoubleOr(const std::u16string& id, double defaultValue) const;
    virtual double GetDouble(const std::u16string& id) const;
    virtual std::u16string GetStringOr(const std::u16string& id, const std::u16string& defaultValue) const;
    virtual std::u16string GetString(const std::u16string& id) const;
    virtual StringVector GetStringVector(const std::u16string& id) const;

    // Each setter adds the id or replaces its earlier value in that one table.
    virtual void SetBoolean(const std::u16string& id, bool value);
    virtual void SetInteger(const std::u16string& id, int32_t value);
    virtual void SetDouble(const std::u16string& id, double value);
    virtual void SetString(const std::u16string& id, const std::u16string& value);
    virtual void SetStringVector(const std::u16string& id, const StringVector& value);

    virtual bool HasString(const std::u16string& id) const;
    virtual bool HasInteger(const std::u16string& id) const;
    virtual bool HasBoolean(const std::u16string& id) const;
    virtual bool HasDouble(const std::u16string& id) const;
    virtual bool HasStringVector(const std::u16string& id) const;

    virtual void Clear();

    // The tables in id order, for the writer.
    const std::map<std::u16string, StringVector>& StringVectors() const { return stringVectors; }
    const std::map<std::u16string, bool>& Booleans() const { return booleans; }
    const std::map<std::u16string, std::u16string>& Strings() const { return strings; }
    const std::map<std::u16string, int32_t>& Integers() const { return integers; }
    const std::map<std::u16string, double>& Doubles() const { return doubles; }

private:
    std::map<std::u16string, StringVector> stringVectors;
    std::map<std::u16string, bool> booleans;
    std::map<std::u16string, std::u16string> strings;
    std::map<std::u16string, int32_t> integers;
    std::map<std::u16string, double> doubles;
};

}  // namespace Lark
