#pragma once

namespace platform {

// Keeps the OpenGL drivers mapped into the process so far (the libraries under a "dri" folder)
// loaded to the end of the process. Mesa unloads its driver with the last display that used it,
// and the next context loads it again; a driver kept loaded is not read a second time, and the
// few blocks it never frees keep its name.
void keepGraphicsDriversLoaded();

}  // namespace platform
