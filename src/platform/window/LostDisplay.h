#pragma once

namespace platform {

// Xlib ends the process with exit() when the connection to the X server breaks (the server ended,
// the client was killed off it). exit() runs the static destructors, and the window system's then
// destroys the windows left through the dead connection, waiting for its replies for ever at full
// speed. Once SDL's video runs on X11, this makes a lost connection end the process at once
// (status 1, a line on standard error) instead. Nothing for other video drivers.
void endProcessOnLostDisplay();

}  // namespace platform
