#pragma once

#include <ATen/Parallel.h>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace koutou::neural {

// A model loading on a thread of its own; get() waits for it and is null
// when it could not be loaded.
template<class Model> class BackgroundModel
{
public:
    BackgroundModel(std::function<std::shared_ptr<Model>()> load, std::string name,
                    std::function<void(const std::string &)> warn)
    {
        m_model = std::async(std::launch::async, [load = std::move(load), name = std::move(name),
                                                  warn = std::move(warn)]() {
                      try {
                          // One thread for the operators of loading and
                          // warming up too (see InferenceGate).
                          at::set_num_threads(1);
                          return load();
                      } catch (const std::exception &failure) {
                          if (warn) {
                              warn(name + " cannot be loaded: " + failure.what());
                          }
                      }
                      return std::shared_ptr<Model>();
                  }).share();
    }
    Model *get() const { return m_model.get().get(); }

private:
    std::shared_future<std::shared_ptr<Model>> m_model;
};

} // namespace koutou::neural
