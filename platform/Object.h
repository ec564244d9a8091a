#pragma once

// The root of the game's object classes: owners free what they own through a virtual destructor.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};
