/*
 * Rebuilds a captured frame's objects once, then plays its decoded steps back on them. The
 * constructor turns the capture into three lists: pictures, batches and steps. A step names its
 * object by position in the first two, so both must keep the capture's order. frame() hands the
 * steps one by one to step(), which unpacks the sixteen floats of a step into the arguments of one
 * engine call. What a call sets on a picture, a batch or the window stays there for the steps
 * after it.
 */
#include "OurFrameReplay.h"

#include <stdexcept>

#include "engine/render/KEngineRender.h"
#include "engine/render/KMatrix.h"

using gameframes::FrameStep;
using gameframes::Op;

namespace {

// Step values are all floats, so whole-number arguments are converted back here. The cast cuts
// toward zero: 3.0 gives 3, and 10.7 gives 10.
int32_t whole(float value) {
    return static_cast<int32_t>(value);
}

// Flags travel as floats too, and any value other than zero counts as set.
bool flag(float value) {
    return value != 0;
}

}  // namespace

// The steps are decoded before the body runs. Pictures and batches are then appended in the order
// of the capture, which is what makes a step's target a valid index.
OurFrameReplay::OurFrameReplay(const CapturedFrame& frame, KWindow& window)
    : window(window), steps(gameframes::decodeSteps(frame)) {
    for (const CapturedPicture& picture : frame.pictures) {
        makePicture(picture);
    }
    for (const CapturedBatch& captured : frame.batches) {
        std::unique_ptr<KBatch> batch(KEngineRender::createBatch());
        // A back end that gives no batch and a buffer that cannot be created end in the same
        // exception, so the list never holds a null batch.
        if (!batch || !batch->createBuffer(captured.vertices, captured.kind)) {
            throw std::runtime_error("a batch was not made");
        }
        batches.push_back(std::move(batch));
    }
}

// Plays the recorded set-up on one new picture, in its recorded order. The picture joins the list
// only after the last call went through; if one throws, the unique_ptr frees it.
void OurFrameReplay::makePicture(const CapturedPicture& captured) {
    std::unique_ptr<KGraphic> picture(KEngineRender::createGraphic());
    if (!picture) {
        throw std::runtime_error("no pictures on this back end");
    }
    for (const RecordedCall& call : captured.setup) {
        // Only the four creating calls overwrite this. The setters leave it true and so pass the
        // check at the end of the loop.
        bool made = true;
        if (call.name == "loadFromMemory") {
            // The data and its size come from the capture, not from the recorded arguments, so the
            // indices jump from 0, the name, to 3, the first flag.
            made = picture->loadFromMemory(call.string(0).c_str(), captured.bytes.data(), captured.bytes.size(),
                                           call.flag(3), call.flag(4), call.flag(5), 0, nullptr);
        } else if (call.name == "loadFromMemoryWithMask") {
            // Here the mask takes up arguments as well: its name is number 3, its data comes from
            // the capture, and the flags start at 6.
            made = picture->loadFromMemoryWithMask(call.string(0).c_str(), captured.bytes.data(), captured.bytes.size(),
                                                   call.string(3).c_str(), captured.maskBytes.data(),
                                                   captured.maskBytes.size(), call.flag(6), call.flag(7), 0, nullptr);
        } else if (call.name == "createFromPixels") {
            made = picture->createFromPixels(captured.pixels.data(), captured.pixelWidth, captured.pixelHeight,
                                             call.flag(3), call.flag(4), call.flag(5), nullptr);
        } else if (call.name == "createRenderTarget") {
            made = picture->createRenderTarget(static_cast<int32_t>(call.number(0)),
                                               static_cast<int32_t>(call.number(1)), call.flag(2), call.flag(3),
                                               call.flag(4));
        } else if (call.name == "setTransparentColor") {
            picture->setTransparentColor(call.flag(0), static_cast<int32_t>(call.number(1)),
                                         static_cast<int32_t>(call.number(2)), static_cast<int32_t>(call.number(3)));
        } else if (call.name == "setBinaryAlpha") {
            picture->setBinaryAlpha(call.flag(0));
        } else if (call.name == "setMipmaps") {
            picture->setMipmaps(call.flag(0));
        } else if (call.name == "setFiltering") {
            picture->setFiltering(call.flag(0));
        } else if (call.name == "setBlendMode") {
            picture->setBlendMode(static_cast<int32_t>(call.number(0)));
        } else if (call.name == "setBlendFactors") {
            picture->setBlendFactors(static_cast<int32_t>(call.number(0)), static_cast<int32_t>(call.number(1)));
        } else if (call.name == "setTextureWrap") {
            picture->setTextureWrap(static_cast<int32_t>(call.number(0)));
        } else if (call.name == "setTint") {
            picture->setTint(static_cast<float>(call.number(0)), static_cast<float>(call.number(1)),
                             static_cast<float>(call.number(2)), static_cast<float>(call.number(3)));
        } else if (call.name == "beginRenderToTarget") {
            picture->beginRenderToTarget();
        } else if (call.name != "endRenderToTarget") {
            // An endRenderToTarget passes without a call being made. Any other name not handled
            // above stops the replay, so that no picture is drawn with part of its set-up left
            // out.
            throw std::runtime_error("a picture's set-up that cannot be replayed: " + call.text());
        }
        if (!made) {
            throw std::runtime_error("a picture was not made: " + call.text());
        }
    }
    pictures.push_back(std::move(picture));
}

// The steps are only read, so this can run again and again. A later run starts with the tints,
// modes and matrix that the one before it left behind.
void OurFrameReplay::frame() {
    for (const FrameStep& each : steps) {
        step(each);
    }
}

void OurFrameReplay::step(const FrameStep& step) {
    const std::array<float, 16>& v = step.values;
    // The order of the Op enumerators matters: those before batchBegin index the pictures,
    // batchBegin and those after it index the batches. A new picture operation has to be declared
    // before batchBegin. The cases below use their pointer unchecked, so a picture or batch step
    // needs a target of zero or more.
    KGraphic* const picture =
            step.target >= 0 && step.op < Op::batchBegin ? pictures[static_cast<size_t>(step.target)].get() : nullptr;
    KBatch* const batch =
            step.target >= 0 && step.op >= Op::batchBegin ? batches[static_cast<size_t>(step.target)].get() : nullptr;
    switch (step.op) {
        case Op::set2DView:
            window.set2DView(v[0], v[1], v[2], v[3], flag(v[4]));
            break;
        case Op::setWorldMatrix: {
            KMatrix matrix;
            matrix.m = v;
            window.setWorldMatrix(matrix);
            break;
        }
        // The first value switches clipping on or off, and the rectangle follows in the next four.
        case Op::setClipRect:
            window.setClipRect(flag(v[0]), v[1], v[2], v[3], v[4]);
            break;
        case Op::flipBackBuffer:
            window.flipBackBuffer(flag(v[0]));
            break;
        case Op::setTint:
            picture->setTint(v[0], v[1], v[2], v[3]);
            break;
        case Op::setBlendMode:
            picture->setBlendMode(whole(v[0]));
            break;
        case Op::setFiltering:
            picture->setFiltering(flag(v[0]));
            break;
        case Op::setTextureWrap:
            picture->setTextureWrap(whole(v[0]));
            break;
        case Op::beginRenderToTarget:
            picture->beginRenderToTarget();
            break;
        case Op::endRenderToTarget:
            picture->endRenderToTarget();
            break;
        // The answers of this query and the next are dropped; they are asked because they are
        // among the frame's calls.
        case Op::isRenderTargetLost:
            picture->isRenderTargetLost();
            break;
        case Op::isSliced:
            picture->isSliced();
            break;
        // The widest call, using all sixteen values: eight for the source corners, eight for the
        // destination.
        case Op::drawToQuad:
            picture->drawToQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                                v[14], v[15]);
            break;
        // This form takes a whole-number position while the F form keeps the fraction: a v[4] of
        // 10.7 is passed as 10 here and as 10.7 to drawOpaqueF. The blended pair differs in the
        // same way.
        case Op::drawOpaque:
            picture->drawOpaque(v[0], v[1], v[2], v[3], whole(v[4]), whole(v[5]), flag(v[6]), flag(v[7]));
            break;
        case Op::drawBlended:
            picture->drawBlended(v[0], v[1], v[2], v[3], whole(v[4]), whole(v[5]), flag(v[6]), flag(v[7]));
            break;
        case Op::drawOpaqueF:
            picture->drawOpaqueF(v[0], v[1], v[2], v[3], v[4], v[5], flag(v[6]), flag(v[7]));
            break;
        case Op::drawBlendedF:
            picture->drawBlendedF(v[0], v[1], v[2], v[3], v[4], v[5], flag(v[6]), flag(v[7]));
            break;
        // As with the plain draws, only v[4] and v[5] differ between this and the F form; the
        // other eleven values are passed alike.
        case Op::drawBlendedTransformed:
            picture->drawBlendedTransformed(v[0], v[1], v[2], v[3], whole(v[4]), whole(v[5]), v[6], v[7], v[8],
                                            flag(v[9]), flag(v[10]), v[11], v[12]);
            break;
        case Op::drawBlendedTransformedF:
            picture->drawBlendedTransformedF(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], flag(v[9]),
                                             flag(v[10]), v[11], v[12]);
            break;
        case Op::drawRect:
            picture->drawRect(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case Op::batchBegin:
            // The one step that uses two indices: target picks the batch and picture the picture
            // it draws from. A negative picture index is passed on as null.
            batch->begin(step.picture >= 0 ? pictures[static_cast<size_t>(step.picture)].get() : nullptr);
            break;
        case Op::batchFlush:
            batch->flush();
            break;
        case Op::batchAddToQuad:
            batch->addToQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                             v[14], v[15]);
            break;
        case Op::batchAddBlended:
            batch->addBlended(v[0], v[1], v[2], v[3], v[4], v[5], flag(v[6]), flag(v[7]));
            break;
    }
}
