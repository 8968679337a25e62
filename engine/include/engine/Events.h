#pragma once
// Input events: one-finger touches and keys.

#include "engine/Math.h"

namespace engine {

// Key codes as the game uses them: 6 is back (escape on the desktop), 7 is
// backspace.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Escape = 6,
    Backspace = 7,
    Tab = 8,
    Return = 10,
    Delete = 11,
    Left = 20,
    Right = 21,
    Up = 22,
    Down = 23,
    Home = 24,
    End = 25,
    Space = 30,
};

class Touch {
public:
    int getId() const { return id_; }
    // Design coordinates, origin bottom-left.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void setTouchInfo(int id, Vec2 location) {
        id_ = id;
        previous_ = started_ ? location_ : location;
        location_ = location;
        if (!started_) {
            start_ = location;
            started_ = true;
        }
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    bool started_ = false;
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // Listeners after the current one do not receive this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

}  // namespace engine
