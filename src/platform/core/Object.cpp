/*
 * Numbers objects from 1 upward and ends each one's lifeline on destruction.
 */
#include "platform/core/Object.h"

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), lifeline_(std::make_shared<Lifeline>()) {}

Object::~Object() { lifeline_->alive = false; }
