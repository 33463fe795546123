#include "platform/engine/main_thread_queue.h"

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  // Under the lock, so a wake being taken away is never called after SetWake returns.
  if (wake_) {
    wake_();
  }
}

void MainThreadQueue::SetWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::size_t MainThreadQueue::Drain(const std::function<void(const std::function<void()>&)>& run) {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (const auto& task : batch) {
    run(task);
  }
  return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}
