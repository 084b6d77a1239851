// The window-driven frame loop: it ends when the window is closed or the app asks to exit.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "render/ecs_sync.h"
#include "window/testing/xvfb.h"

using namespace korvan;

namespace {
int frames_seen = 0;
void count_and_exit(ecs::EventWriter<ecs::AppExit> exit) {
    if (++frames_seen == 3) exit.send(ecs::AppExit{7});
}
void close_window_on_second_frame() {
    static int n = 0;
    if (++n == 2) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}
}  // namespace

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok()) << x.error();
        window::WindowConfig wc;
        wc.width = 160;
        wc.height = 100;
        window = window::Window::create(wc);
        ASSERT_TRUE(window);
        render::RenderConfig rc;
        rc.noop_backend = true;  // the loop is under test here, not the pixels
        rc.width = 160;
        rc.height = 100;
        renderer = render::Renderer::create(rc);
        ASSERT_TRUE(renderer);
    }
    korvan::testing::Xvfb x{320, 200};
    std::unique_ptr<window::Window> window;
    std::unique_ptr<render::Renderer> renderer;
};

TEST_F(Runner, AppExitEndsTheLoopWithItsCode) {
    ecs::App app;
    render::add_render_plugin(app, *renderer);
    app.add_systems(ecs::Stage::Update, ecs::Label("Test"), ecs::system<count_and_exit>());
    render::set_window_runner(app, *window, *renderer);
    EXPECT_EQ(app.run(), 7);
    EXPECT_EQ(frames_seen, 3);
    EXPECT_TRUE(app.world().has_resource<window::Input>());
}

TEST_F(Runner, ClosingTheWindowEndsTheLoop) {
    ecs::App app;
    render::add_render_plugin(app, *renderer);
    app.add_systems(ecs::Stage::Update, ecs::Label("Test"), ecs::system<close_window_on_second_frame>());
    render::set_window_runner(app, *window, *renderer);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(window->close_requested());
}
