// Frontier choice by heap, membership by flags. A node is opened at most once per search (closed
// nodes are never reopened), so the order in which nodes were opened is their place in the
// frontier list, and (gCost + hCost, place) is the key that list scan minimises. Node positions
// are taken as fixed while a search runs (the graph never moves its nodes once built), so an open
// node's hCost stands for its distance to the target.
#include "game/gps/PnSearch.h"

#include <algorithm>
#include <bit>

namespace trayek {
namespace {

// A four-ary min-heap of keys: half the depth of a binary one, and the four children of a node
// share a cache line. Keys are unique, so the order they come out in does not depend on the shape.
void HeapPush(std::vector<uint64_t>& heap, uint64_t key) {
    size_t i = heap.size();
    heap.push_back(key);
    while (i > 0) {
        const size_t parent = (i - 1) / 4;
        if (heap[parent] <= key) break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = key;
}

uint64_t HeapPop(std::vector<uint64_t>& heap) {
    const uint64_t top = heap.front();
    const uint64_t last = heap.back();
    heap.pop_back();
    const size_t n = heap.size();
    if (n == 0) return top;
    size_t i = 0;
    for (;;) {
        const size_t first = 4 * i + 1;
        if (first >= n) break;
        size_t best = first;
        if (first + 4 <= n) {
            // All four children: a tournament of selects, which compile without branches.
            const uint64_t* h = &heap[first];
            const size_t a = h[1] < h[0] ? 1 : 0;
            const size_t b = h[3] < h[2] ? 3 : 2;
            best = first + (h[b] < h[a] ? b : a);
        } else {
            for (size_t c = first + 1; c < n; ++c)
                if (heap[c] < heap[best]) best = c;
        }
        if (heap[best] >= last) break;
        heap[i] = heap[best];
        i = best;
    }
    heap[i] = last;
    return top;
}

}  // namespace

void PnSearch::Begin(PnNodeMap& nodes, int startNodeID, int targetNodeID) {
    graph_ = &nodes;
    for (PnNode& n : nodes) n.ResetPathfindingVars();
    state_.assign(static_cast<size_t>(nodes.size()), State::Unseen);
    order_.resize(static_cast<size_t>(nodes.size()));
    heap_.clear();
    closed_.clear();
    openCount_ = 0;
    nextOrder_ = 0;
    currentNodeID_ = -1;
    found_ = false;
    targetSlot_ = nodes.SlotOf(targetNodeID);
    const int start = nodes.SlotOf(startNodeID);
    if (start < 0 || targetSlot_ < 0) {
        graph_ = nullptr;
        return;
    }
    // The start node enters the frontier with its reset values, f = 0.
    state_[static_cast<size_t>(start)] = State::Open;
    order_[static_cast<size_t>(start)] = nextOrder_++;
    openedSlot_.assign(1, start);
    ++openCount_;
    heap_.push_back(Key(0.0f, 0));
}

void PnSearch::EnsureSlots() {
    // Nodes added to the graph during a search join it as never seen.
    if (state_.size() < static_cast<size_t>(graph_->size())) {
        state_.resize(static_cast<size_t>(graph_->size()), State::Unseen);
        order_.resize(static_cast<size_t>(graph_->size()));
    }
}

int PnSearch::Resolve(const PnConnection& c) const {
    const int slot = c.cachedSlot;
    if (slot >= 0 && slot < graph_->size() && graph_->AtSlot(slot).nodeID == c.connectedNodeID)
        return slot;
    c.cachedSlot = graph_->SlotOf(c.connectedNodeID);
    return c.cachedSlot;
}

uint64_t PnSearch::Key(float f, uint32_t order) {
    // +0 for -0, so that the two zeros stay equal as they are for the comparison of floats.
    const uint32_t bits = f == 0.0f ? 0u : std::bit_cast<uint32_t>(f);
    return (static_cast<uint64_t>(bits) << 32) | order;
}

void PnSearch::Open(int slot, float g, float h, int parentID) {
    PnNode& n = graph_->AtSlot(slot);
    n.gCost = g;
    n.hCost = h;
    n.parentNodeID = parentID;
    state_[static_cast<size_t>(slot)] = State::Open;
    order_[static_cast<size_t>(slot)] = nextOrder_;
    openedSlot_.push_back(slot);
    ++openCount_;
    HeapPush(heap_, Key(n.gCost + n.hCost, nextOrder_++));
}

void PnSearch::ExpandNext() {
    if (!Running()) return;
    EnsureSlots();
    // Entries of nodes improved later or already expanded are out of date: skip them. The
    // entry of a node's current values always comes out before its older, larger ones.
    int slot;
    do {
        // Ask for the top node's connections before the heap is repaired, so that fetching them
        // overlaps that work.
        slot = openedSlot_[static_cast<uint32_t>(heap_.front())];
        __builtin_prefetch(graph_->AtSlot(slot).connections().data());
        HeapPop(heap_);
    } while (state_[static_cast<size_t>(slot)] != State::Open);
    state_[static_cast<size_t>(slot)] = State::Closed;
    --openCount_;
    PnNode& current = graph_->AtSlot(slot);
    currentNodeID_ = current.nodeID;
    closed_.push_back(current.nodeID);
    if (slot == targetSlot_) {
        found_ = true;
        return;
    }
    const eng::Vec3 targetPosition = graph_->AtSlot(targetSlot_).position;
    for (const PnConnection& c : current.connections()) {
        if (c.disabled) continue;
        const int next = Resolve(c);
        if (next < 0) continue;  // a link to a node the graph does not have
        const State s = state_[static_cast<size_t>(next)];
        if (s == State::Closed) continue;
        PnNode& n = graph_->AtSlot(next);
        const float g = current.gCost + PnDistance(current.position, n.position);
        if (s == State::Open) {
            // hCost of an open node already is its distance to the target.
            const float h = n.hCost;
            if (g + h < n.gCost + n.hCost) {
                n.gCost = g;
                n.parentNodeID = current.nodeID;
                HeapPush(heap_, Key(n.gCost + n.hCost, order_[static_cast<size_t>(next)]));
            }
        } else {
            Open(next, g, PnDistance(n.position, targetPosition), current.nodeID);
        }
    }
}

std::vector<int> PnSearch::OpenNodeIDs() const {
    std::vector<int> slots;
    if (!graph_) return {};
    for (size_t i = 0; i < state_.size(); ++i)
        if (state_[i] == State::Open) slots.push_back(static_cast<int>(i));
    std::sort(slots.begin(), slots.end(), [&](int a, int b) {
        return order_[static_cast<size_t>(a)] < order_[static_cast<size_t>(b)];
    });
    std::vector<int> ids;
    ids.reserve(slots.size());
    for (int s : slots) ids.push_back(graph_->AtSlot(s).nodeID);
    return ids;
}

}  // namespace trayek
