/* The least a program does to show the game's first picture in a window of the game's size, for
 * ColdStartBench to start beside the shipped game: SDL's video, one 1024 x 768 window, the picture
 * file read and decoded by libpng, and presented once.
 *
 *     FirstPresentPeer surface PICTURE   the picture decoded straight into the window's own
 *                                        surface and shown (X11's shared memory), as the software
 *                                        device shows its frames
 *     FirstPresentPeer opengl PICTURE    the picture decoded, put on a texture and presented by
 *                                        SDL's OpenGL renderer, which makes an OpenGL context as
 *                                        the OpenGL back end does
 *
 * It then waits, its window open, until it is asked to close (SIGTERM). On its standard error it
 * traces its steps as the game traces its start under VELLMARSH_LOG=stderr-timed, so that the
 * launcher can set the two side by side:
 *
 *     [   12.345 ms] Start: <step> (main thread CPU 6.7 ms)
 *
 * the milliseconds counted from the process's start as the kernel keeps it (to 10 ms). */
#include <SDL.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 1024, kHeight = 768 };

static double millisecondsOf(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

/* The process's start in milliseconds since boot: field 22 of /proc/self/stat, in clock ticks,
 * counted after the command's name, which may hold blanks; 0 when it cannot be read. */
static double startedAt(void) {
    char text[1024] = {0};
    FILE* const stat = fopen("/proc/self/stat", "r");
    if (stat == NULL) {
        return 0;
    }
    const size_t length = fread(text, 1, sizeof text - 1, stat);
    fclose(stat);
    const char* field = strrchr(text, ')');
    for (int number = 2; field != NULL && number < 22; ++number) {
        field = strchr(field + 1, ' ');
    }
    return field != NULL && length > 0 ? strtod(field + 1, NULL) * 1000.0 / (double)sysconf(_SC_CLK_TCK) : 0;
}

static void traceStep(const char* step) {
    static double start = -1;
    if (start < 0) {
        start = startedAt();
    }
    fprintf(stderr, "[%9.3f ms] Start: %s (main thread CPU %.1f ms)\n", millisecondsOf(CLOCK_BOOTTIME) - start, step,
            millisecondsOf(CLOCK_THREAD_CPUTIME_ID));
}

/* Decodes the picture in the format asked for into rows of the given stride; the picture is drawn
 * at the top left, cut to the window. False when the file cannot be read. */
static int decodePicture(const char* path, png_uint_32 format, void* pixels, int stride) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        return 0;
    }
    image.format = format;
    if (image.width != kWidth || image.height != kHeight) {
        png_image_free(&image);
        return 0;
    }
    return png_image_finish_read(&image, NULL, pixels, stride, NULL) != 0;
}

static int presentThroughSurface(SDL_Window* window, const char* path) {
    /* Without the hint SDL would put the surface on a texture of an accelerated renderer. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* const surface = SDL_GetWindowSurface(window);
    if (surface == NULL || surface->format->BytesPerPixel != 4) {
        return 0;
    }
    traceStep("surface made");
    /* X11's 32-bit visuals hold blue in the low byte: libpng writes that order itself. */
    const png_uint_32 format = surface->format->Bmask == 0xFF ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
    if (SDL_LockSurface(surface) != 0) {
        return 0;
    }
    const int decoded = decodePicture(path, format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    traceStep("picture decoded");
    const int presented = decoded && SDL_UpdateWindowSurface(window) == 0;
    traceStep("picture presented");
    return presented;
}

static int presentThroughOpenGL(SDL_Window* window, const char* path) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* const renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == NULL) {
        return 0;
    }
    void* const pixels = malloc((size_t)kWidth * kHeight * 4);
    SDL_Texture* const texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    traceStep("renderer made");
    const int decoded = pixels != NULL && texture != NULL && decodePicture(path, PNG_FORMAT_RGBA, pixels, kWidth * 4);
    traceStep("picture decoded");
    if (decoded) {
        SDL_UpdateTexture(texture, NULL, pixels, kWidth * 4);
        SDL_RenderCopy(renderer, texture, NULL, NULL);
        SDL_RenderPresent(renderer);
        traceStep("picture presented");
    }
    free(pixels);
    return decoded;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    traceStep("entry function");
    const int openGL = strcmp(argv[1], "opengl") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    traceStep("video set up");
    SDL_Window* const window = SDL_CreateWindow("FirstPresentPeer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                kWidth, kHeight, openGL ? SDL_WINDOW_OPENGL : 0);
    traceStep("window opened");
    if (window == NULL || !(openGL ? presentThroughOpenGL(window, argv[2]) : presentThroughSurface(window, argv[2]))) {
        SDL_Quit();
        return 1;
    }
    /* SDL turns SIGTERM into a quit event. */
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_Quit();
    return 0;
}
