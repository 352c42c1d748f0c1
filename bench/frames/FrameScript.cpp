/*
 * Turns the recorded calls of a frame into compact steps that a replay can run without comparing
 * names or unpacking variants. Each call is looked up by name in a fixed table, checked against
 * the kind of object it was made on, and its arguments are flattened into floats. A call that does
 * not fit is refused with an exception, so a caller gets either the whole frame in its recorded
 * order or nothing.
 */
#include "FrameScript.h"

#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace gameframes {

namespace {

using Target = CapturedCall::Target;

struct Known {
    Target target;
    Op op;
};

// The keys are the names as recorded, without the batch prefix that the Op values carry: "flush"
// maps to batchFlush. A new Op needs its entry here too, or decodeSteps throws on that call.
const std::map<std::string, Known>& knownCalls() {
    static const std::map<std::string, Known> calls = {
            {"set2DView", {Target::window, Op::set2DView}},
            {"setWorldMatrix", {Target::window, Op::setWorldMatrix}},
            {"setClipRect", {Target::window, Op::setClipRect}},
            {"flipBackBuffer", {Target::window, Op::flipBackBuffer}},
            {"setTint", {Target::picture, Op::setTint}},
            {"setBlendMode", {Target::picture, Op::setBlendMode}},
            {"setFiltering", {Target::picture, Op::setFiltering}},
            {"setTextureWrap", {Target::picture, Op::setTextureWrap}},
            {"beginRenderToTarget", {Target::picture, Op::beginRenderToTarget}},
            {"endRenderToTarget", {Target::picture, Op::endRenderToTarget}},
            {"isRenderTargetLost", {Target::picture, Op::isRenderTargetLost}},
            {"isSliced", {Target::picture, Op::isSliced}},
            {"drawToQuad", {Target::picture, Op::drawToQuad}},
            {"drawOpaque", {Target::picture, Op::drawOpaque}},
            {"drawBlended", {Target::picture, Op::drawBlended}},
            {"drawOpaqueF", {Target::picture, Op::drawOpaqueF}},
            {"drawBlendedF", {Target::picture, Op::drawBlendedF}},
            {"drawBlendedTransformed", {Target::picture, Op::drawBlendedTransformed}},
            {"drawBlendedTransformedF", {Target::picture, Op::drawBlendedTransformedF}},
            {"drawRect", {Target::picture, Op::drawRect}},
            {"begin", {Target::batch, Op::batchBegin}},
            {"flush", {Target::batch, Op::batchFlush}},
            {"addToQuad", {Target::batch, Op::batchAddToQuad}},
            {"addBlended", {Target::batch, Op::batchAddBlended}},
    };
    return calls;
}

// The numbers of a call, in order.
void readValues(const RecordedCall& call, FrameStep& step) {
    size_t next = 0;
    const auto put = [&](float value) {
        // The position runs on across the arguments, so a matrix of 16 floats fills the step and
        // one more number after it throws. Slots that a shorter call leaves over stay 0.
        if (next >= step.values.size()) {
            throw std::runtime_error("too many arguments: " + call.text());
        }
        step.values[next++] = value;
    };
    for (const RecordedValue& argument : call.arguments) {
        if (const auto* const matrix = std::get_if<std::vector<float>>(&argument)) {
            for (const float value : *matrix) {
                put(value);
            }
        } else if (std::holds_alternative<std::string>(argument) || std::holds_alternative<const void*>(argument)) {
            throw std::runtime_error("an argument that cannot be replayed: " + call.text());
        } else {
            put(static_cast<float>(std::visit(
                    [](const auto& value) -> double {
                        using T = std::decay_t<decltype(value)>;
                        // std::visit compiles this for each type the variant can hold, so the
                        // other branch must exist. Strings, pointers and matrices were dealt with
                        // above and do not reach it; a bool becomes 0 or 1.
                        if constexpr (std::is_arithmetic_v<T>) {
                            return static_cast<double>(value);
                        } else {
                            return 0;
                        }
                    },
                    argument)));
        }
    }
}

}  // namespace

std::vector<FrameStep> decodeSteps(const CapturedFrame& frame) {
    std::vector<FrameStep> steps;
    steps.reserve(frame.calls.size());
    for (const CapturedCall& call : frame.calls) {
        const auto known = knownCalls().find(call.call.name);
        // A known name is not enough: "begin" recorded on a picture would otherwise be replayed
        // with a picture's index taken for a batch's.
        if (known == knownCalls().end() || known->second.target != call.target) {
            throw std::runtime_error("a call the replays do not make: " + call.call.text());
        }
        FrameStep step;
        step.op = known->second.op;
        step.target = call.index;
        if (step.op == Op::batchBegin) {
            // The first argument is a picture index, not a number to draw with, so it is kept as
            // an integer and the step's values stay 0; -1 means no picture.
            step.picture = static_cast<int32_t>(call.call.number(0));
        } else {
            readValues(call.call, step);
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace gameframes
