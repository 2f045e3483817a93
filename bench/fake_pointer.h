#pragma once
// The pointer of an X server moved, pressed and released through its test extension (XTest),
// as the operator's mouse does: the server makes the events and sends them to the window under
// the pointer, whose program reads them from its own connection.

#include <string>

struct xcb_connection_t;

namespace bench {

class FakePointer {
  public:
    // Connects to `display` (":N"); `problem()` is empty when that worked and the server has
    // the test extension.
    explicit FakePointer(const std::string& display);
    ~FakePointer();
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    const std::string& problem() const { return problem_; }

    // Each returns once the server has taken the event (a round trip after it).
    void move_to(int x, int y);
    void press();
    void release();

  private:
    void send(int type, int detail, int x, int y);

    xcb_connection_t* connection_ = nullptr;
    unsigned root_ = 0;
    std::string problem_;
};

}  // namespace bench
