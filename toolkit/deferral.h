// The rule that a focus move asked for while a field applies an input
// method's text waits until all of that text is in: made inside, it would
// call back into the input method (which commits an open composition as the
// focus leaves) from within its own call. Each platform's input method keeps
// one, opening a scope around each text it applies, and says how a move is
// posted to the control it concerns.
#pragma once

#include <utility>

template <class Target> class TFocusDeferral {
public:
    // Posts the move to `target`, to be made once the platform's event is done.
    using TPost = void (*)(Target target);

    explicit TFocusDeferral(TPost post) : post_(post) {}

    void Enter() { ++applying_; }
    // As the last scope ends, the last target asked for, if any, is posted.
    void Leave() {
        if (--applying_ == 0 && target_)
            post_(std::exchange(target_, Target{}));
    }
    // True, keeping `target` for the end of the last scope, while one is open.
    bool Defer(Target target) {
        if (applying_ == 0)
            return false;
        target_ = std::move(target);
        return true;
    }

    // Enter and Leave around one text applied.
    class TScope {
    public:
        explicit TScope(TFocusDeferral &deferral) : deferral_(deferral) { deferral_.Enter(); }
        ~TScope() { deferral_.Leave(); }
        TScope(const TScope &) = delete;
        TScope &operator=(const TScope &) = delete;

    private:
        TFocusDeferral &deferral_;
    };

private:
    TPost post_;
    int applying_ = 0;
    Target target_{};
};
