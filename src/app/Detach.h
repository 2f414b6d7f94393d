// Starting a program as a separate process that outlives nothing of ours, and collecting it
// when it ends so that it leaves no zombie.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The process id and wait status most recently collected by HandleChildSignal; lock-free, so
// the handler may write them.
extern std::atomic<int32_t> LastPID;
extern std::atomic<int32_t> LastStatus;

// Starts AppName (searched along PATH when it holds no "/") with Argument as its only argument
// (none when empty). True when it runs, or has already ended with exit status 0. A program
// that cannot be executed gives false with the reason in errno.
bool Detach1(const std::string& AppName, const std::string& Argument);
// Looks once at a child just started and watches it from then on: true while it runs
// (HandleChildSignal then collects it when it ends), or when it has ended with exit status 0.
bool CheckStartedChild(int32_t Child);
// The child-exit signal handler Detach1 installs: collects every watched child that ended, and
// no other, since other code waits for children of its own.
void HandleChildSignal(int SigNum);
