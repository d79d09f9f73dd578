// The shared rules' tests are built with no platform's toolkit: what a handler
// is told sent it is then any object of theirs.
#pragma once

struct TObject {
    virtual ~TObject() = default;
};
