#pragma once

namespace Lark {

// A dialog in the first dialog slot that raises the board's dialog shade behind it while it says so
// (the level-won dialog, once its appearance delay is over). The board finds it by this face alone.
class CDialogShadeRequest {
public:
    // True while the shade should rise behind the dialog.
    virtual bool RaisesDialogShade() const = 0;

protected:
    CDialogShadeRequest() = default;
    CDialogShadeRequest(const CDialogShadeRequest&) = default;
    CDialogShadeRequest& operator=(const CDialogShadeRequest&) = default;
    ~CDialogShadeRequest() = default;
};

}  // namespace Lark
