/*
 * The constructor looks up a hook by name in the loaded library and gives it this object as
 * context. The hook calls back through a static function, which runs the stored change.
 */
#include "before_statement.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <utility>

#include "config-quebra-encerrante-tests.h"

namespace {

using Arm = void (*)(const char *, int, void (*)(void *), void *);

Arm ArmOf(void *library) {
    return library ? reinterpret_cast<Arm>(dlsym(library, "qe_call_before_statement")) : nullptr;
}

}  // namespace

BeforeStatement::BeforeStatement(std::string prefix, int skip, std::function<void()> change)
    : prefix_(std::move(prefix)), change_(std::move(change)) {
    // Loaded here if the program has not loaded it yet: the same copy then.
    library_ = dlopen(QE_CLIENT_FAULT_LIBRARY, RTLD_NOW);
    const Arm arm = ArmOf(library_);
    EXPECT_NE(arm, nullptr) << "no qe_call_before_statement in " << QE_CLIENT_FAULT_LIBRARY;
    if (arm) arm(prefix_.c_str(), skip, &BeforeStatement::Call, this);
}

BeforeStatement::~BeforeStatement() {
    // Disarmed before the handle is released, so that the library keeps no pointer to a destroyed
    // object.
    if (const Arm arm = ArmOf(library_)) arm("", 0, nullptr, nullptr);
    if (library_) dlclose(library_);
}

void BeforeStatement::Call(void *self) {
    auto *trigger = static_cast<BeforeStatement *>(self);
    trigger->change_();
    // Set after the change returns, so Fired() never reports one still running.
    trigger->fired_ = true;
}
