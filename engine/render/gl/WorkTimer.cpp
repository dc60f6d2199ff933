#include "engine/render/gl/WorkTimer.h"

namespace engine {

void WorkTimer::Create() {
#ifdef __EMSCRIPTEN__
    // WebGL2 times GL work only through an extension that browsers offer seldom and may take
    // away at any frame; without it the caller falls back on its own clock.
    available_ = false;
#else
    // Timer queries are part of OpenGL 3.3 core.
    glGenQueries(kInFlight, queries_.data());
    available_ = glGetError() == GL_NO_ERROR;
#endif
}

WorkTimer::~WorkTimer() {
    if (available_) {
        glDeleteQueries(kInFlight, queries_.data());
    }
}

bool WorkTimer::Begin() {
    if (!available_ || timing_ || waiting_ == kInFlight) {
        return false;
    }
#ifndef __EMSCRIPTEN__
    glBeginQuery(GL_TIME_ELAPSED,
                 queries_[static_cast<std::size_t>((oldest_ + waiting_) % kInFlight)]);
#endif
    timing_ = true;
    return true;
}

void WorkTimer::End() {
    if (!timing_) {
        return;
    }
#ifndef __EMSCRIPTEN__
    glEndQuery(GL_TIME_ELAPSED);
#endif
    timing_ = false;
    ++waiting_;
}

std::optional<float> WorkTimer::Poll() {
    if (waiting_ == 0) {
        return std::nullopt;
    }
#ifdef __EMSCRIPTEN__
    return std::nullopt;
#else
    const GLuint query = queries_[static_cast<std::size_t>(oldest_)];
    GLint ready = GL_FALSE;
    glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready == GL_FALSE) {
        return std::nullopt;
    }
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
    oldest_ = (oldest_ + 1) % kInFlight;
    --waiting_;
    return static_cast<float>(static_cast<double>(nanoseconds) * 1e-9);
#endif
}

}  // namespace engine
