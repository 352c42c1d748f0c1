/*
 * Stores the calls made on recording fakes and answers questions about them. CallLog::record turns
 * the arguments into RecordedValues and hands the call to add, which appends it to the log and,
 * while a CallTrace lives, puts a labelled copy into the trace's log. The logs find that trace
 * through one static pointer, which is used without locking. The queries scan the calls in
 * recorded order, except last, which starts from the newest.
 */
#include "support/CallLog.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace {

// Without a precision, to_chars writes the fewest digits that read back to the same value of that
// type: 0.1f gives "0.1", where its double value would need many more. It adds no terminator,
// hence the end pointer.
template <class Number>
std::string shortest(Number value) {
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string valueText(const RecordedValue& value) {
    // Has an exact overload for each alternative of RecordedValue, so that a bool is not taken for
    // a number.
    struct Printer {
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int64_t number) const { return std::to_string(number); }
        std::string operator()(float number) const { return shortest(number); }
        std::string operator()(double number) const { return shortest(number); }
        std::string operator()(const std::string& text) const { return "\"" + text + "\""; }
        // Leaves the address out, since it can differ from run to run and expected texts could not
        // match it.
        std::string operator()(const void* pointer) const { return pointer != nullptr ? "ptr" : "null"; }
        std::string operator()(const std::vector<float>& numbers) const {
            std::string out = "[";
            for (size_t i = 0; i < numbers.size(); ++i) {
                out += (i > 0 ? ", " : "") + shortest(numbers[i]);
            }
            return out + "]";
        }
    };
    return std::visit(Printer{}, value);
}

}  // namespace

// Null while no trace lives; add tests it on each recorded call.
CallTrace* CallTrace::active = nullptr;

std::string RecordedCall::text() const {
    std::string out = name + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += valueText(arguments[i]);
    }
    return out + ")";
}

// A float is widened, not rounded to its short form: 0.1f becomes about 0.100000001, which is not
// equal to the double 0.1. A bad index throws std::out_of_range.
double RecordedCall::number(size_t index) const {
    struct Reader {
        double operator()(bool flag) const { return flag ? 1 : 0; }
        double operator()(int64_t number) const { return static_cast<double>(number); }
        double operator()(float number) const { return number; }
        double operator()(double number) const { return number; }
        double operator()(const std::string&) const { throw std::logic_error("argument is a text"); }
        double operator()(const void*) const { throw std::logic_error("argument is a pointer"); }
        double operator()(const std::vector<float>&) const { throw std::logic_error("argument is a vector"); }
    };
    return std::visit(Reader{}, arguments.at(index));
}

// Converts nothing: an argument of another type, even the integer 1, throws
// std::bad_variant_access. The three accessors below are as strict.
bool RecordedCall::flag(size_t index) const {
    return std::get<bool>(arguments.at(index));
}

const std::string& RecordedCall::string(size_t index) const {
    return std::get<std::string>(arguments.at(index));
}

// Also the accessor for a text that was passed as a null const char*, as toValue stores that as a
// null pointer and string() would throw on it.
const void* RecordedCall::pointer(size_t index) const {
    return std::get<const void*>(arguments.at(index));
}

const std::vector<float>& RecordedCall::floats(size_t index) const {
    return std::get<std::vector<float>>(arguments.at(index));
}

CallLog::CallLog(std::string label) : ownLabel(std::move(label)) {
}

void CallLog::add(RecordedCall call) {
    // The second test keeps a call recorded on the trace's own log from being added to it twice.
    if (CallTrace::active != nullptr && &CallTrace::active->log != this) {
        RecordedCall copy = call;
        // With the label "sound", a call "play" is traced as "sound.play". The label is read now,
        // so a later setLabel leaves earlier copies unchanged.
        copy.name = ownLabel + "." + copy.name;
        CallTrace::active->log.recorded.push_back(std::move(copy));
    }
    // Comes last because the move empties the call that the trace's copy was made from.
    recorded.push_back(std::move(call));
}

std::vector<std::string> CallLog::names() const {
    std::vector<std::string> out;
    out.reserve(recorded.size());
    for (const RecordedCall& call : recorded) {
        out.push_back(call.name);
    }
    return out;
}

std::vector<std::string> CallLog::names(std::initializer_list<std::string_view> only) const {
    std::vector<std::string> out;
    for (const RecordedCall& call : recorded) {
        if (std::find(only.begin(), only.end(), call.name) != only.end()) {
            out.push_back(call.name);
        }
    }
    return out;
}

std::vector<std::string> CallLog::texts() const {
    std::vector<std::string> out;
    out.reserve(recorded.size());
    for (const RecordedCall& call : recorded) {
        out.push_back(call.text());
    }
    return out;
}

// Returns copies, which stay valid after the log is cleared or grows.
std::vector<RecordedCall> CallLog::named(std::string_view name) const {
    std::vector<RecordedCall> out;
    for (const RecordedCall& call : recorded) {
        if (call.name == name) {
            out.push_back(call);
        }
    }
    return out;
}

int32_t CallLog::count(std::string_view name) const {
    return static_cast<int32_t>(std::count_if(recorded.begin(), recorded.end(),
                                              [&](const RecordedCall& call) { return call.name == name; }));
}

// The pointer leads into the log's own vector, so a later recorded call or clear() can leave it
// dangling.
const RecordedCall* CallLog::last(std::string_view name) const {
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) {
        if (it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

CallTrace::CallTrace() {
    if (active != nullptr) {
        // Thrown before active is changed. The destructor does not run for an object whose
        // constructor threw, so the outer trace stays in place.
        throw std::logic_error("call traces do not nest");
    }
    active = this;
}

CallTrace::~CallTrace() {
    active = nullptr;
}
