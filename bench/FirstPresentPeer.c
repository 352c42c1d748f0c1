/* The least a program does to show a picture in a window of the game's size, for ColdStartBench
 * to start beside the shipped game: SDL's video, one 1024 x 768 window, one picture presented.
 *
 *     FirstPresentPeer surface   the picture filled into the window's own surface and shown
 *                                (X11's shared memory), as the software device shows its frames
 *     FirstPresentPeer opengl    the picture cleared and presented by SDL's OpenGL renderer, which
 *                                makes an OpenGL context as the OpenGL back end does
 *
 * It then waits, its window open, until it is asked to close (SIGTERM). */
#include <SDL.h>
#include <string.h>

enum { kWidth = 1024, kHeight = 768 };

static int presentThroughSurface(SDL_Window* window) {
    /* Without the hint SDL would put the surface on a texture of an accelerated renderer. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* const surface = SDL_GetWindowSurface(window);
    if (surface == NULL) {
        return 0;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0x33, 0x66, 0x99));
    return SDL_UpdateWindowSurface(window) == 0;
}

static int presentThroughOpenGL(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* const renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == NULL) {
        return 0;
    }
    SDL_SetRenderDrawColor(renderer, 0x33, 0x66, 0x99, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return 1;
}

int main(int argc, char** argv) {
    const int openGL = argc > 1 && strcmp(argv[1], "opengl") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* const window = SDL_CreateWindow("FirstPresentPeer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                kWidth, kHeight, openGL ? SDL_WINDOW_OPENGL : 0);
    if (window == NULL || !(openGL ? presentThroughOpenGL(window) : presentThroughSurface(window))) {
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
