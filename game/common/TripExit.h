// The one way out of a trip: the pause panel and the trip's own buttons all lead back to the menu,
// and only the first press may start that load. The trip controller keeps the claim, so the pause
// panel does not depend on the trip.
#pragma once

namespace trayek {

class TripExit {
  public:
    virtual ~TripExit() = default;
    /// Claims the way out: false when it is already taken or a scene load is running.
    virtual bool BeginLeaving() = 0;
};

}  // namespace trayek
