#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// One argument of a recorded call. Texts are copied; a null text is kept as a null pointer; a
// vector of floats stands for a record such as a matrix.
using RecordedValue = std::variant<bool, int64_t, float, double, std::string, const void*, std::vector<float>>;

// While one lives, no call log records anything: the recording fakes become a back end that
// does nothing, for benchmarks that time the code above them (not nested).
class CallLogMute {
public:
    CallLogMute() { active = true; }
    ~CallLogMute() { active = false; }
    CallLogMute(const CallLogMute&) = delete;
    CallLogMute& operator=(const CallLogMute&) = delete;

    static inline bool active = false;
};

// One call on a recording fake: the operation's name and its arguments in order.
struct RecordedCall {
    std::string name;
    std::vector<RecordedValue> arguments;

    // "drawRect(1, 2, 3.5, 4, 0, 0, 0, 1)": numbers in their shortest exact form, bools as
    // true/false, texts quoted, pointers as null or ptr, float vectors as [1, 0, ...].
    std::string text() const;
    // Any numeric or bool argument as a double.
    double number(size_t index) const;
    bool flag(size_t index) const;
    const std::string& string(size_t index) const;
    const void* pointer(size_t index) const;
    const std::vector<float>& floats(size_t index) const;
};

// The calls a fake received, oldest first. While a CallTrace lives, every log also copies each
// call into it, named "<label>.<name>", so that tests can see the order across several fakes.
class CallLog {
public:
    explicit CallLog(std::string label);
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    template <class... Arguments>
    void record(std::string_view name, const Arguments&... arguments) {
        if (CallLogMute::active) {
            return;
        }
        RecordedCall call{std::string(name), {}};
        call.arguments.reserve(sizeof...(arguments));
        (call.arguments.push_back(toValue(arguments)), ...);
        add(std::move(call));
    }

    const std::string& label() const { return ownLabel; }
    void setLabel(std::string label) { ownLabel = std::move(label); }
    const std::vector<RecordedCall>& calls() const { return recorded; }
    std::vector<std::string> names() const;
    // Only the calls with one of these names, in order: a sequence that ignores everything else.
    std::vector<std::string> names(std::initializer_list<std::string_view> only) const;
    // Every call as RecordedCall::text.
    std::vector<std::string> texts() const;
    std::vector<RecordedCall> named(std::string_view name) const;
    int32_t count(std::string_view name) const;
    // The latest call of that name; null when there is none.
    const RecordedCall* last(std::string_view name) const;
    void clear() { recorded.clear(); }

private:
    friend class CallTrace;

    template <class T>
    static RecordedValue toValue(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<int64_t>(value);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<int64_t>(value);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
            return std::string(value);
        } else if constexpr (std::is_convertible_v<T, const char*>) {
            const char* const text = value;
            return text != nullptr ? RecordedValue(std::string(text))
                                   : RecordedValue(static_cast<const void*>(nullptr));
        } else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
            return reinterpret_cast<const void*>(value);
        } else {
            static_assert(std::is_pointer_v<T> || std::is_null_pointer_v<T>, "record numbers, texts or pointers");
            return static_cast<const void*>(value);
        }
    }

    void add(RecordedCall call);

    std::string ownLabel;
    std::vector<RecordedCall> recorded;
};

// Collects the calls of every recording fake while it lives (not nested).
class CallTrace {
public:
    CallTrace();
    ~CallTrace();
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;

    CallLog log{"trace"};

private:
    friend class CallLog;
    static CallTrace* active;
};
