// Multicast events: handlers run in subscription order; a handler may unsubscribe itself or
// others while the event is being raised, and handlers added meanwhile wait for the next raise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  // `owner` lets a component drop all its handlers at once with Unsubscribe(owner).
  Token Subscribe(Handler handler, const void* owner = nullptr) {
    Token token = ++lastToken_;
    entries_.push_back(std::make_shared<Entry>(Entry{token, owner, std::move(handler), true}));
    return token;
  }
  void Unsubscribe(Token token) {
    for (auto& e : entries_)
      if (e->token == token) e->live = false;
    Compact();
  }
  void Unsubscribe(const void* owner) {
    for (auto& e : entries_)
      if (owner && e->owner == owner) e->live = false;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    Compact();
  }
  size_t Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->live; }));
  }
  void Invoke(Args... args) {
    ++raising_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      std::shared_ptr<Entry> e = entries_[i];  // keeps the handler alive if it unsubscribes
      if (e->live) e->handler(args...);
    }
    --raising_;
    Compact();
  }

 private:
  struct Entry {
    Token token;
    const void* owner;
    Handler handler;
    bool live;
  };
  void Compact() {
    if (raising_ == 0)
      entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->live; }),
                     entries_.end());
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  Token lastToken_ = 0;
  int raising_ = 0;
};
