#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KWindow;

namespace Lark {

class FontCache;
class ImageCache;
class LarkImage;
class MusicManager;
class SoundManager;
class Widget;

// The application object: exactly one per process, reached through gAppBase. It owns the engine
// window and the shared caches and keeps the screen size, the cursor and the queue of widgets to
// delete after the current pass; it offers the clipboard and message boxes. The game's own
// application derives from it.
//
// Operations are virtual so that a derived application can take them over; tests use one that
// records cursor changes, deletions and message boxes.
class LarkAppBase {
public:
    // Cursor kinds run from 0 to 18; kinds 0 to 12 have a system cursor.
    static constexpr int32_t kCursorCount = 19;

    // Becomes gAppBase.
    LarkAppBase();
    LarkAppBase(const LarkAppBase&) = delete;
    LarkAppBase& operator=(const LarkAppBase&) = delete;
    // Deletes the window first, then the font cache and the image cache that holds the fonts'
    // glyph pages, then the sound and the music manager; gAppBase is cleared when it is this
    // object.
    virtual ~LarkAppBase();

    // The logical screen size (800 x 600 until set).
    virtual void SetSize(int32_t newWidth, int32_t newHeight);
    virtual int32_t GetWidth() { return width; }
    virtual int32_t GetHeight() { return height; }
    // Null before the window is made.
    virtual KWindow* GetWindow() { return window.get(); }
    // The game window has the focus; true when there is no window.
    virtual bool IsWindowActive();
    // Null before they are made.
    virtual ImageCache* GetImageCache() { return imageCache.get(); }
    virtual FontCache* GetFontCache() { return fontCache.get(); }
    virtual SoundManager* GetSoundManager() { return soundManager.get(); }
    virtual MusicManager* GetMusicManager() { return musicManager.get(); }
    // Queues the widget for deletion after the current pass; a widget already queued is not
    // queued again.
    virtual void QueueWidgetDeletion(Widget* widget);
    // Deletes the queued widgets in queue order, widgets queued meanwhile included; nothing while
    // an update pass runs (updateDepth above 0), so a widget is never deleted while it runs.
    virtual void DeleteQueuedWidgets();

    // The clipboard holds 8-bit text: characters above 255 do not survive a copy and paste. Both
    // need the window; without one nothing is copied and the text read is empty.
    virtual void CopyToClipboard(const std::u16string& text);
    virtual std::u16string GetClipboard();
    // Leaves full screen for the time of a message box.
    virtual void PrepareForMessageBox();
    // Called after a message box closed.
    virtual void MessageBoxClosed() {}
    // A warning box with that caption and text, waiting until it is closed; nothing without a
    // window. Both texts are narrowed to 8-bit text first.
    virtual void ShowMessageBox(const std::u16string& caption, const std::u16string& text);

    // Makes the kind current (a kind outside 0..18 keeps the current one) and shows it: with
    // custom cursors on and a picture for the kind, the system cursor is hidden while it is over
    // the game area and is the arrow elsewhere (the application draws the picture itself);
    // otherwise the kind's system cursor shows.
    virtual void SetCursor(int32_t kind);
    virtual int32_t GetCursor() { return cursorType; }
    // Null for a kind outside 0..18 or without a picture.
    virtual LarkImage* GetCursorImage(int32_t kind);
    // The picture stays its owner's; a kind outside 0..18 is ignored.
    virtual void SetCursorImage(int32_t kind, LarkImage* image);
    // Stores the setting and shows the current kind again.
    virtual void EnableCustomCursors(bool enabled);
    virtual bool AreCustomCursorsEnabled() { return customCursorsEnabled; }

protected:
    std::unique_ptr<KWindow> window;
    std::vector<Widget*> deferredDeletions;
    // Above 0 while the main loop's pass runs.
    int32_t updateDepth = 0;
    std::unique_ptr<ImageCache> imageCache;
    std::unique_ptr<FontCache> fontCache;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<MusicManager> musicManager;
    int32_t width = 800;
    int32_t height = 600;
    int32_t cursorType = 0;
    bool customCursorsEnabled = true;
    std::array<LarkImage*, kCursorCount> cursorImages{};

private:
    // Whether the pointer is over the game area (0, 0)-(width, height) of the window's client area.
    bool IsCursorOverGameArea();
};

// The application object; null before it is made and after it is gone.
extern LarkAppBase* gAppBase;

}  // namespace Lark
