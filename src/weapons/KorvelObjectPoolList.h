// The doubly linked list pooled copies wait in, threaded through one node that each copy
// owns for its whole life: moving a copy between its pool's free list and a user's own list
// allocates nothing. A node sits in at most one list at a time.
#pragma once

#include <cstddef>

class KorvelObjectPoolObject;
class PoolList;

struct PoolNode {
  explicit PoolNode(KorvelObjectPoolObject* v) : value(v) {}
  ~PoolNode();
  PoolNode(const PoolNode&) = delete;
  PoolNode& operator=(const PoolNode&) = delete;

  KorvelObjectPoolObject* const value;
  PoolNode* prev = nullptr;
  PoolNode* next = nullptr;
  PoolList* list = nullptr;  // the list holding the node, none when it is in no list
};

class PoolList {
 public:
  PoolList() = default;
  ~PoolList();
  PoolList(const PoolList&) = delete;
  PoolList& operator=(const PoolList&) = delete;

  // Refused (false) for a node that is already in a list, this one or another.
  bool AddFirst(PoolNode& node);
  bool AddLast(PoolNode& node);
  // Refused (false) for a node of another list or of none.
  bool Remove(PoolNode& node);
  void RemoveFirst();
  bool Contains(const PoolNode& node) const { return node.list == this; }

  PoolNode* First() const { return first_; }
  PoolNode* Last() const { return last_; }
  size_t Count() const { return count_; }

 private:
  PoolNode* first_ = nullptr;
  PoolNode* last_ = nullptr;
  size_t count_ = 0;
};

inline PoolNode::~PoolNode() {
  if (list) list->Remove(*this);
}

inline PoolList::~PoolList() {
  // Copies may outlive the list at the end of a scene: leave none of them pointing here.
  for (PoolNode* n = first_; n;) {
    PoolNode* next = n->next;
    n->prev = n->next = nullptr;
    n->list = nullptr;
    n = next;
  }
}

inline bool PoolList::AddFirst(PoolNode& node) {
  if (node.list) return false;
  node.list = this;
  node.prev = nullptr;
  node.next = first_;
  if (first_) first_->prev = &node;
  else last_ = &node;
  first_ = &node;
  ++count_;
  return true;
}

inline bool PoolList::AddLast(PoolNode& node) {
  if (node.list) return false;
  node.list = this;
  node.next = nullptr;
  node.prev = last_;
  if (last_) last_->next = &node;
  else first_ = &node;
  last_ = &node;
  ++count_;
  return true;
}

inline bool PoolList::Remove(PoolNode& node) {
  if (node.list != this) return false;
  if (node.prev) node.prev->next = node.next;
  else first_ = node.next;
  if (node.next) node.next->prev = node.prev;
  else last_ = node.prev;
  node.prev = node.next = nullptr;
  node.list = nullptr;
  --count_;
  return true;
}

inline void PoolList::RemoveFirst() {
  if (first_) Remove(*first_);
}
