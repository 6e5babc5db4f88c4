// What the finish panel needs from the trip: the fare earned on it. The trip controller offers it,
// so the front-end screens do not depend on the trip.
#pragma once

namespace trayek {

class TripFare {
  public:
    virtual ~TripFare() = default;
    /// The fare of this trip so far, in whole units of money.
    virtual int TripFareTotal() const = 0;
};

}  // namespace trayek
