/*
 * Wraps an SDL window and its OpenGL 3.3 core context behind IWindow. Create starts SDL's video
 * subsystem and sets the GL attributes. It then makes the window, the context and three system
 * cursors, and the destructor releases them in reverse before stopping the subsystem. PumpEvents
 * drains SDL's queue through Dispatch to the listener, then turns a waiting quit signal into
 * OnQuitSignal. Dispatch and PumpEvents share m_closeJustSent, so the quit SDL queues right behind
 * a window close reaches the listener only once. A switch to full screen goes through
 * CoverDisplay, which places the window itself on an X server with no window manager.
 */
#include "platform/SdlWindow.h"

#include "platform/DisplayLoss.h"
#include "platform/QuitSignals.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#ifdef QLM_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstring>

namespace {

// Stores "what: <SDL's last error>" only when the caller passed an error string, and returns
// false.
bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + SDL_GetError();
    return false;
}

// Only left, right and middle are mapped. Any other SDL button returns false and leaves button
// untouched, so Dispatch drops that click entirely.
bool MapButton(uint8_t sdlButton, MouseButton& button)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: button = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; return true;
    default: return false;
    }
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowSettings& settings, std::string* error)
{
    // Checked before SDL is touched, so a bad size starts no subsystem and needs no cleanup.
    if (settings.width <= 0 || settings.height <= 0) {
        if (error)
            *error = "bad window size";
        return nullptr;
    }
    // The X11 error watch goes in only when video is not running yet. A Create while another
    // window keeps the subsystem up skips it.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        DisplayLoss::WatchX11Errors();
    // SDL counts subsystem starts; each successful start here is matched by the SDL_QuitSubSystem
    // in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, "SDL video");
        return nullptr;
    }
    // Made as soon as video is up, so every later failure returns through its destructor, which
    // undoes the start.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // GL attributes apply only to windows and contexts created after them, so they must all come
    // before SDL_CreateWindow. A depth size of 0 asks for no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (settings.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    // A fixed-border window: the game picks its sizes itself.
    w->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
    if (!w->m_window) {
        Fail(error, "SDL_CreateWindow");
        return nullptr; // the destructor stops the video subsystem again
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        Fail(error, "SDL_GL_CreateContext");
        return nullptr;
    }
    // Set after SDL's own start, which may put another in its place.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        DisplayLoss::WatchX11Connection();
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    SDL_GL_SetSwapInterval(1);
    // Text fields read what the layout typed (SDL_TEXTINPUT), not raw keys.
    SDL_StartTextInput();
    // SetCursor indexes this array by int(SystemCursor), so the order here has to follow that
    // enum. A cursor that fails to create stays null and is skipped there.
    w->m_cursors[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    w->m_cursors[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    w->m_cursors[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    return w;
}

SdlWindow::~SdlWindow()
{
    // Cursors are freed first and the context is deleted before the window it was made for. Each
    // pointer is nulled after its release.
    for (SDL_Cursor*& c : m_cursors) {
        if (c)
            SDL_FreeCursor(c);
        c = nullptr;
    }
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    // Runs even when the window or context failed, balancing the successful start in Create.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::PumpEvents()
{
    // Counts every event handed on, the signal's quit included, so a caller can tell an idle pump
    // (0) from a busy one.
    int n = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Dispatch(e);
        ++n;
    }
    // TERM, HUP or INT (QuitSignals): a quit on its own, as a close is.
    if (m_listener && QuitSignals::Take()) {
        m_listener->OnQuitSignal();
        ++n;
    }
    // SDL queues its quit together with the close: one not among these
    // events came from elsewhere (TERM) and counts.
    m_closeJustSent = false;
    return n;
}

void SdlWindow::Dispatch(const SDL_Event& e)
{
    // With no listener, events go to a local default listener, so no case needs a null check.
    IWindowListener ignore;
    IWindowListener& l = m_listener ? *m_listener : ignore;
    // Read and cleared before the switch, so the suppression covers only the very next event.
    // CLOSE then QUIT gives one OnQuit; CLOSE, a mouse move, then QUIT gives two.
    const bool afterClose = m_closeJustSent;
    m_closeJustSent = false;
    switch (e.type) {
    case SDL_QUIT:
        if (!afterClose)
            l.OnQuit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            l.OnFocusChanged(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            l.OnFocusChanged(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            l.OnResized(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            m_closeJustSent = true;
            l.OnQuit();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        l.OnKey({int(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0, e.key.timestamp});
        break;
    case SDL_TEXTINPUT:
        l.OnTextInput(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        l.OnMouseMove(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton b;
        if (MapButton(e.button.button, b)) {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only a press with clicks == 2 is a double click: the release is never one, and a
            // third quick press (clicks 3) is not one either.
            l.OnMouseButton({b, down, down && e.button.clicks == 2, e.button.x, e.button.y});
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Negated for a flipped (natural) wheel, so positive always means the same way. A flipped
        // y of 1 gives -1. A purely horizontal scroll has y 0 and is dropped.
        int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (dy != 0)
            l.OnMouseWheel(dy);
        break;
    }
    default:
        break;
    }
}

void SdlWindow::SwapBuffers()
{
    SDL_GL_SwapWindow(m_window);
}

void SdlWindow::Show()
{
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void SdlWindow::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(m_window, title.c_str());
}

bool SdlWindow::SetIcon(int width, int height, const std::vector<uint8_t>& rgba)
{
    // Refuses without a window or when IsWholeIcon rejects the size and buffer. The row pitch
    // passed next is width * 4, 4 bytes per RGBA pixel: a 32-wide icon has 128-byte rows.
    if (!m_window || !IsWholeIcon(width, height, rgba))
        return false;
    // The surface only borrows the pixels; SDL copies them for the window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

int SdlWindow::GetClientWidth() const
{
    int w = 0, h = 0;
    // Reports the GL drawable in pixels, which can differ from the window's size on a high-density
    // display. Both values start at 0.
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int SdlWindow::GetClientHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

bool SdlWindow::SetClientSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // In full screen the display mode itself is switched to the new size; in a window only the
    // window is resized.
    if (IsFullScreen()) {
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(m_window, &mode) != 0)
            return false;
        mode.w = width;
        mode.h = height;
        if (SDL_SetWindowDisplayMode(m_window, &mode) != 0)
            return false;
    }
    SDL_SetWindowSize(m_window, width, height);
    // The window keeps its old corner otherwise: one made taller than the
    // display would stay above its top edge, title and all.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    return true;
}

bool SdlWindow::IsFullScreen() const
{
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::SetFullScreen(bool fullScreen)
{
    // SDL_WINDOW_FULLSCREEN changes the display's mode, unlike desktop full screen.
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN : 0) != 0)
        return false;
    // When the window cannot be made to cover the display, full screen is undone, so the false
    // returned matches the window's state.
    if (fullScreen && !CoverDisplay()) {
        SDL_SetWindowFullscreen(m_window, 0);
        return false;
    }
    return true;
}

bool SdlWindow::CoverDisplay()
{
#ifdef QLM_HAVE_X11
    // SDL gives the window the mode's size and asks the window manager to
    // lay it over the display. On an X server without one nobody does: the
    // window kept its old size and place while GL drew for the mode, the
    // picture cut and off centre. There the window is moved and sized here.
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo refuses the call unless info.version is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    const ::Window xWindow = info.info.x11.window;
    const int screen = DefaultScreen(display);
    // A window manager owns the selection WM_S<screen> for its screen, e.g. "WM_S0" on screen 0.
    const std::string selection = "WM_S" + std::to_string(screen);
    if (XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None)
        return true; // a window manager carries the request out
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    // Starts as the window's own size at 0,0, so a failed SDL_GetDisplayBounds leaves the window
    // at the origin.
    SDL_Rect bounds{0, 0, width, height};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &bounds);
    // Only the position comes from the display bounds. The size stays the one SDL already gave the
    // window for the mode.
    XMoveResizeWindow(display, xWindow, bounds.x, bounds.y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XRaiseWindow(display, xWindow);
    // The round trip makes the server apply the move before the size is read back.
    XSync(display, False);
    XWindowAttributes shown;
    // Success only when the server reports exactly the requested size.
    return XGetWindowAttributes(display, xWindow, &shown) && shown.width == width && shown.height == height;
#else
    return true;
#endif
}

bool SdlWindow::HasFocus() const
{
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlWindow::SetCursor(SystemCursor cursor)
{
    // The same request again does nothing. A null cursor still updates m_cursor but leaves SDL's
    // current cursor showing.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    SDL_Cursor* c = m_cursors[int(cursor)];
    if (c)
        SDL_SetCursor(c);
}

void SdlWindow::GetMousePosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    SDL_GetMouseState(&x, &y);
}

bool SdlWindow::GetDesktopSize(int& width, int& height) const
{
    SDL_DisplayMode mode;
    int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

std::vector<DisplayMode> SdlWindow::GetDisplayModes() const
{
    std::vector<DisplayMode> modes;
    int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    // A negative count on error skips the loop and returns an empty list.
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w <= 0 || m.h <= 0)
            continue; // the offscreen driver lists a 0x0 mode
        // One entry per size: the highest rate (SDL lists it first).
        bool known = std::any_of(modes.begin(), modes.end(),
                                 [&](const DisplayMode& d) { return d.width == m.w && d.height == m.h; });
        if (!known)
            modes.push_back({m.w, m.h, m.refresh_rate});
    }
    // Widest first, then tallest for equal widths: 1920x1080, 1280x1024 and 1920x1200 come out as
    // 1920x1200, 1920x1080, 1280x1024.
    std::stable_sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    return modes;
}
