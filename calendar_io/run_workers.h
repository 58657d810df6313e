// A few threads kept for a whole export, each taking the next run of events that waits: a thread
// made for each run would start with a fresh allocator heap and give its pages back at its end.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RunWorkers {
 public:
  explicit RunWorkers(size_t count) {
    for (size_t i = 0; i < count; i++) threads_.emplace_back([this] { Work(); });
  }
  RunWorkers(const RunWorkers&) = delete;
  RunWorkers& operator=(const RunWorkers&) = delete;
  // Every run started is done before the threads end.
  ~RunWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  std::future<std::string> Start(std::function<std::string()> run) {
    std::packaged_task<std::string()> task(std::move(run));
    std::future<std::string> result = task.get_future();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_.push_back(std::move(task));
    }
    wake_.notify_one();
    return result;
  }

 private:
  void Work() {
    for (;;) {
      std::packaged_task<std::string()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        task = std::move(waiting_.front());
        waiting_.pop_front();
      }
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<std::string()>> waiting_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};
