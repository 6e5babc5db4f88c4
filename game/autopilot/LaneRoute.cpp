// Lane lines: which traffic lane the bus is in, how far it agrees with the route, and the route
// moved to the keep side where no lane covers it.
#include "game/autopilot/LaneRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/gps/PathnetGPS.h"
#include "game/traffic/TrafficManager.h"

namespace trayek {
namespace {

float FlatDistance(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(eng::math::Flat(b - a));
}

eng::Vec3 FlatDirection(const eng::Vec3& from, const eng::Vec3& to) {
    const eng::Vec3 d = eng::math::Flat(to - from);
    const float n = glm::length(d);
    return n > 1e-4f ? d / n : eng::Vec3(0.0f);
}

/// The closest point of segment ab to p (horizontally) and its parameter along the segment.
eng::Vec3 ClosestOnSegment(const eng::Vec3& a, const eng::Vec3& b, const eng::Vec3& p, float& t) {
    const eng::Vec3 ab = eng::math::Flat(b - a);
    const float len2 = glm::dot(ab, ab);
    t = len2 > 1e-8f ? std::clamp(glm::dot(eng::math::Flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + (b - a) * t;
}

struct Place {
    size_t segment = 0;  // the point lies on segment (segment, segment + 1)
    eng::Vec3 point{0.0f};
    float distance = std::numeric_limits<float>::max();
};

Place Closest(const std::vector<eng::Vec3>& line, const eng::Vec3& p) {
    Place best;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        float t;
        const eng::Vec3 q = ClosestOnSegment(line[i], line[i + 1], p, t);
        const float d = FlatDistance(q, p);
        if (d < best.distance) best = {i, q, d};
    }
    return best;
}

/// The line from `place` onward, over at most `length` metres.
std::vector<eng::Vec3> From(const std::vector<eng::Vec3>& line, const Place& place, float length) {
    std::vector<eng::Vec3> out{place.point};
    float run = 0.0f;
    for (size_t i = place.segment + 1; i < line.size() && run < length; ++i) {
        run += FlatDistance(out.back(), line[i]);
        out.push_back(line[i]);
    }
    return out;
}

/// The route moved sideways by `offset` metres to the right (negative: left), segment by segment,
/// corners joined where the moved segments meet; the last point (the finish, which stands in
/// its lane already) stays where it is.
std::vector<eng::Vec3> Offset(const std::vector<eng::Vec3>& line, float offset) {
    if (line.size() < 2) return line;
    std::vector<eng::Vec3> out;
    out.reserve(line.size());
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        eng::Vec3 d = FlatDirection(line[i], line[i + 1]);
        if (i > 0) {
            const eng::Vec3 before = FlatDirection(line[i - 1], line[i]);
            const eng::Vec3 mean = before + d;
            if (glm::length(mean) > 1e-3f) d = glm::normalize(mean);
        }
        out.push_back(line[i] + LaneRoute::RightOf(d) * offset);
    }
    out.push_back(line.back());
    return out;
}

}  // namespace

eng::Vec3 LaneRoute::RightOf(const eng::Vec3& d) {
    return eng::Vec3(d.z, 0.0f, -d.x);
}

float LaneRoute::Length(const std::vector<eng::Vec3>& line) {
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < line.size(); ++i) sum += FlatDistance(line[i], line[i + 1]);
    return sum;
}

std::vector<eng::Vec3> LaneRoute::RouteLine(const PathnetGPS* gps, const eng::Vec3& bus,
                                            const eng::Vec3* finish) {
    std::vector<eng::Vec3> line{bus};
    if (gps && gps->waypoints && gps->waypoints->size() >= 2) {
        const auto& w = *gps->waypoints;
        // As the GPS draws it: the bus, the nodes after the one nearest the bus, the finish.
        // The first node is kept when it still lies ahead, so the line does not cut a corner.
        const eng::Vec3 toFirst = FlatDirection(bus, w[0].position);
        const eng::Vec3 firstLeg = FlatDirection(w[0].position, w[1].position);
        const bool firstAhead =
            glm::dot(toFirst, firstLeg) > 0.0f && FlatDistance(bus, w[0].position) > 1.0f;
        for (size_t i = firstAhead ? 0 : 1; i + 1 < w.size(); ++i) line.push_back(w[i].position);
        line.push_back(finish ? *finish : w.back().position);
    } else if (finish) {
        line.push_back(*finish);
    }
    return line;
}

void LaneRoute::Build(const std::vector<eng::Vec3>& route,
                      const std::vector<TrafficManager*>& lanes, const eng::Vec3& bus,
                      const eng::Vec3& busForward, LajurTraffic side, float length) {
    points_.clear();
    onTrafficLane_ = false;
    const float keep = side == LajurTraffic::LajurKanan ? kDefaultLaneOffset : -kDefaultLaneOffset;
    std::vector<eng::Vec3> moved = Offset(route, keep);
    eng::Vec3 routeDir = route.size() >= 2 ? FlatDirection(route[0], route[1]) : eng::Vec3(0.0f);
    if (glm::length(routeDir) < 0.5f) routeDir = eng::math::Flat(busForward);

    // The traffic lane under the bus that runs the route's way.
    std::vector<eng::Vec3> best;
    Place bestPlace;
    for (TrafficManager* tm : lanes) {
        if (!tm || !tm->gameObject().activeInHierarchy()) continue;
        for (size_t k = 0; k < tm->points.size(); ++k) {
            const auto& grid = tm->points[k];
            if (grid.size() < 4) continue;
            std::vector<eng::Vec3> lane(grid.begin() + 1, grid.end() - 1);  // the real points
            if (!tm->LaneRunsForward(static_cast<int>(k))) std::reverse(lane.begin(), lane.end());
            const Place place = Closest(lane, bus);
            if (place.distance > kLaneCatch || place.distance >= bestPlace.distance) continue;
            const eng::Vec3 dir = FlatDirection(lane[place.segment], lane[place.segment + 1]);
            if (glm::dot(dir, routeDir) < 0.7f) continue;
            best = std::move(lane);
            bestPlace = place;
        }
    }
    if (!best.empty()) {
        std::vector<eng::Vec3> ahead = From(best, bestPlace, length);
        // Keep the lane while it stays with the route; where it leaves, the route goes on.
        size_t keepUntil = ahead.size();
        for (size_t i = 1; i < ahead.size(); ++i) {
            if (Closest(moved, ahead[i]).distance > kLaneLeave) {
                keepUntil = i;
                break;
            }
        }
        ahead.resize(keepUntil);
        // The finish stands in the lane; a lane that runs past it ends at it.
        if (route.size() >= 2) {
            const Place finishOnLane = Closest(ahead, route.back());
            if (finishOnLane.distance < kLaneLeave && finishOnLane.segment + 2 <= ahead.size()) {
                ahead.resize(finishOnLane.segment + 1);
                ahead.push_back(route.back());
            }
        }
        if (ahead.size() >= 2) {
            points_ = std::move(ahead);
            onTrafficLane_ = true;
        }
    }
    const float have = Length(points_);
    if (have < length && moved.size() >= 2) {
        // Beyond the lane (or without one): the moved route from the place nearest the line's end.
        const eng::Vec3 from = points_.empty() ? bus : points_.back();
        const Place place = Closest(moved, from);
        std::vector<eng::Vec3> rest = From(moved, place, length - have);
        if (points_.empty()) {
            points_ = std::move(rest);
        } else {
            points_.insert(points_.end(), rest.begin() + 1, rest.end());
        }
    }
    if (points_.empty()) points_ = {bus, bus + eng::math::Flat(busForward) * 10.0f};
}

eng::Vec3 LaneRoute::PointAhead(float distance) const {
    if (points_.empty()) return eng::Vec3(0.0f);
    float run = 0.0f;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const float seg = FlatDistance(points_[i], points_[i + 1]);
        if (run + seg >= distance && seg > 1e-4f)
            return points_[i] + (points_[i + 1] - points_[i]) * ((distance - run) / seg);
        run += seg;
    }
    return points_.back();
}

float LaneRoute::TurnWithin(float distance) const {
    if (points_.size() < 2) return 0.0f;
    const eng::Vec3 start = FlatDirection(points_[0], PointAhead(2.0f));
    float worst = 0.0f;
    for (float s = 5.0f; s <= distance; s += 5.0f) {
        const eng::Vec3 d = FlatDirection(PointAhead(s - 2.5f), PointAhead(s + 2.5f));
        if (glm::length(d) < 0.5f) break;
        const float c = std::clamp(glm::dot(start, d), -1.0f, 1.0f);
        worst = std::max(worst, glm::degrees(std::acos(c)));
    }
    return worst;
}

}  // namespace trayek
