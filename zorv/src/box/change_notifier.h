#pragma once
// Turns every effective change of a box into a BoxEvent on the box's asynchronous broadcast
// stream: listeners hear of a change after the call that made it has returned.

#include "binary/frame.h"
#include "zorv/box_event.h"
#include "zorv/event_stream.h"
#include "zorv/executor.h"

namespace zorv {

class ChangeNotifier {
  public:
    explicit ChangeNotifier(Executor& executor) : controller_(executor) {}

    void notify(const Frame& frame) { controller_.add(BoxEvent{frame.key, frame.value}); }
    EventStream<BoxEvent> watch() const { return controller_.stream(); }
    bool isClosed() const { return controller_.isClosed(); }
    // Ends the stream; listeners receive its end after the events already sent.
    void close() { controller_.close(); }

  private:
    BroadcastController<BoxEvent> controller_;
};

}  // namespace zorv
