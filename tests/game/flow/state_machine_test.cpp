// The generic state machine: misuse messages, silent cases, transitions and re-entrancy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/state_machine/fsm_sys.hpp"
#include "platform/scene/registry.hpp"
#include "platform/util/log.hpp"

namespace {

// Builds small state machines from enum-keyed states and checks what they log, which state they
// hold and which callbacks run. Recorder makes states whose four callback lists append to one
// shared list of strings, so call order across states can be compared as a whole. The fixture
// pairs the enum values with names once per suite, and build() then wires a three-state graph that
// starts in alpha. The current id and the current state pointer are checked separately, because a
// transition to an id without a state object moves only the id.
enum class Tr { None = 0, Go = 1, Back = 2, Jump = 3, Never = 4 };
enum class St { None = 0, alpha = 1, beta = 2, gamma = 3, ghost = 4 };

using Machine = game_core::FSMSys<Tr, St>;
using BaseState = game_core::State<Tr, St>;

class TestState : public BaseState {
 public:
  // The id is written into the inherited stateID field, so it is in place before the state is
  // handed to a machine.
  explicit TestState(St id) { stateID = id; }
};

// Every callback of every state appends "<state>.<list>" here.
struct Recorder {
  std::vector<std::string> calls;

  // The callbacks hold a raw pointer to this recorder, so it must stay at the same address for as
  // long as its states can run. The name is copied into each callback and may be a temporary.
  std::shared_ptr<TestState> make(St id, const std::string& name) {
    auto s = std::make_shared<TestState>(id);
    s->addOnEntering([this, name] { calls.push_back(name + ".enter"); });
    s->addOnLeaving([this, name] { calls.push_back(name + ".leave"); });
    s->addOnReason([this, name] { calls.push_back(name + ".reason"); });
    s->addOnAction([this, name] { calls.push_back(name + ".act"); });
    return s;
  }
};

class StateMachine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ComponentRegistry registry;
    // The expected error texts spell values as Go, Back, alpha or ghost, and these tables supply
    // that spelling for each enumerator.
    registry.enumeration<Tr>("Tr", {{"None", Tr::None},
                                    {"Go", Tr::Go},
                                    {"Back", Tr::Back},
                                    {"Jump", Tr::Jump},
                                    {"Never", Tr::Never}});
    registry.enumeration<St>("St", {{"None", St::None},
                                    {"alpha", St::alpha},
                                    {"beta", St::beta},
                                    {"gamma", St::gamma},
                                    {"ghost", St::ghost}});
  }

  // alpha --Go--> beta --Go--> gamma, beta --Back--> alpha, alpha --Jump--> ghost (unregistered).
  void build() {
    alpha = rec.make(St::alpha, "alpha");
    beta = rec.make(St::beta, "beta");
    gamma = rec.make(St::gamma, "gamma");
    alpha->AddTransition(Tr::Go, St::beta);
    // No state is ever created for ghost, which gives the graph one transition whose target id has
    // no object behind it.
    alpha->AddTransition(Tr::Jump, St::ghost);
    beta->AddTransition(Tr::Go, St::gamma);
    beta->AddTransition(Tr::Back, St::alpha);
    // The first state added becomes the current one, so alpha has to go in before beta and gamma.
    fsm.AddState(alpha);
    fsm.AddState(beta);
    fsm.AddState(gamma);
  }

  // Asks for the current state twice, so a transition made by a Reason callback would send Act to
  // the new state. At least one state must have been added, since the pointer is used unchecked.
  void frame() {
    fsm.CurrentState()->Reason();
    fsm.CurrentState()->Act();
  }

  LogCapture log;
  // Members are destroyed in reverse order, so the recorder outlives the machine and the states
  // whose callbacks point into it.
  Recorder rec;
  Machine fsm;
  // These extra references keep a state alive after the machine has dropped it, so tests can still
  // compare its address or edit its table.
  std::shared_ptr<TestState> alpha, beta, gamma;
};

// Runs each misuse on its own two-state machine, then performs a valid Go to show that the refused
// call left the table, the state list and the current state alone.
TEST_F(StateMachine, MisuseLogsOneExactErrorAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(Machine&, TestState&)> call;
    const char* message;
  };
  // The cases lean on the setup in the loop below: alpha's table holds only Go to beta. A second
  // Go therefore collides, Back is free for the null-id case and absent for the delete case, and
  // ghost is an id the machine does not know.
  const std::vector<Case> cases = {
      {"null transition added", [](Machine&, TestState& s) { s.AddTransition(Tr::None, St::beta); },
       "FSMState ERROR: NullTransition is not allowed for a real transition"},
      {"transition to the null id",
       [](Machine&, TestState& s) { s.AddTransition(Tr::Back, St::None); },
       "FSMState ERROR: NullStateID is not allowed for a real ID"},
      {"transition added twice", [](Machine&, TestState& s) { s.AddTransition(Tr::Go, St::gamma); },
       "FSMState ERROR: State alpha already has transition GoImpossible to assign to another "
       "state"},
      {"null transition deleted", [](Machine&, TestState& s) { s.DeleteTransition(Tr::None); },
       "FSMState ERROR: NullTransition is not allowed"},
      {"unknown transition deleted", [](Machine&, TestState& s) { s.DeleteTransition(Tr::Back); },
       "FSMState ERROR: Transition Back passed to alpha was not on the state's transition list"},
      {"null state added", [](Machine& m, TestState&) { m.AddState(nullptr); },
       "FSM ERROR: Null reference is not allowed"},
      {"state id added twice",
       [](Machine& m, TestState&) { m.AddState(std::make_shared<TestState>(St::beta)); },
       "FSM ERROR: Impossible to add state beta because state has already been added"},
      {"null id deleted", [](Machine& m, TestState&) { m.DeleteState(St::None); },
       "FSM ERROR: NullStateID is not allowed for a real state"},
      {"unknown id deleted", [](Machine& m, TestState&) { m.DeleteState(St::ghost); },
       "FSM ERROR: Impossible to delete state ghost. It was not on the list of states"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    Recorder r;
    auto a = r.make(St::alpha, "alpha");
    auto b = r.make(St::beta, "beta");
    a->AddTransition(Tr::Go, St::beta);
    m.AddState(a);
    m.AddState(b);
    // Drops anything logged during setup, so the comparison after the call sees only that call's
    // output.
    log.clear();

    c.call(m, *a);

    // Comparing the whole list catches a missing error, a changed text and a second error alike.
    EXPECT_EQ(log.errors(), std::vector<std::string>{c.message});
    EXPECT_TRUE(log.infos().empty());
    // The table and the machine are as they were: Go still leads to the first beta.
    EXPECT_EQ(a->GetOutputState(Tr::Go), St::beta);
    // Back reads as the null id, which shows that the refused transition to St::None left no entry
    // and that Go's entry was not moved to another key.
    EXPECT_EQ(a->GetOutputState(Tr::Back), St::None);
    EXPECT_EQ(m.CurrentState(), a.get());
    m.PerformTransition(Tr::Go);
    // Comparing addresses matters for the duplicate-id case, where the rejected object carries the
    // same id as b.
    EXPECT_EQ(m.CurrentState(), b.get());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"alpha.leave", "beta.enter"}));
  }
}

TEST_F(StateMachine, TransitionsThatDoNotApplyAreSilent) {
  build();
  struct Case {
    const char* what;
    Tr trans;
  };
  // One machine serves all three cases, since none of them may move it. Back exists in beta's
  // table but not in alpha's, so this also shows that only the current state's table is consulted.
  for (const Case& c : {Case{"null transition", Tr::None}, Case{"not in the table", Tr::Back},
                        Case{"in no table at all", Tr::Never}}) {
    SCOPED_TRACE(c.what);
    fsm.PerformTransition(c.trans);
    EXPECT_EQ(fsm.CurrentStateID(), St::alpha);
    EXPECT_EQ(fsm.CurrentState(), alpha.get());
  }
  // The lookup result is compared with the state's own nullStateID field, because that value can
  // be changed per state.
  EXPECT_EQ(alpha->GetOutputState(Tr::Back), alpha->nullStateID);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StateMachine, FirstStateAddedIsCurrentWithoutEntering) {
  build();
  EXPECT_EQ(fsm.CurrentStateID(), St::alpha);
  EXPECT_EQ(fsm.CurrentState(), alpha.get());
  // Becoming current through AddState runs no entering callbacks, so setup work placed there would
  // not happen for the initial state.
  EXPECT_TRUE(rec.calls.empty());
  frame();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"alpha.reason", "alpha.act"}));
}

TEST_F(StateMachine, TransitionRunsLeavingOfOldThenEnteringOfNew) {
  build();
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentStateID(), St::beta);
  EXPECT_EQ(fsm.CurrentState(), beta.get());
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentStateID(), St::gamma);
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"alpha.leave", "beta.enter", "beta.leave", "gamma.enter"}));
}

TEST_F(StateMachine, LeavingCallbacksRunWhileTheOldStateIsStillCurrent) {
  build();
  // Holds the state the machine reports from inside each callback, which the recorder's strings
  // cannot show.
  std::vector<const BaseState*> seen;
  alpha->addOnLeaving([&] { seen.push_back(fsm.CurrentState()); });
  beta->addOnEntering([&] { seen.push_back(fsm.CurrentState()); });
  fsm.PerformTransition(Tr::Go);
  // The pointer changes between the two lists: leaving callbacks still see alpha, entering
  // callbacks already see beta.
  EXPECT_EQ(seen, (std::vector<const BaseState*>{alpha.get(), beta.get()}));
}

TEST_F(StateMachine, TargetWithoutRegisteredStateOnlyChangesTheId) {
  build();
  fsm.PerformTransition(Tr::Jump);
  // The id and the pointer now disagree: the id says ghost while alpha is still the object that
  // runs. Neither leaving nor entering callbacks fire for such a move.
  EXPECT_EQ(fsm.CurrentStateID(), St::ghost);
  EXPECT_EQ(fsm.CurrentState(), alpha.get());
  EXPECT_TRUE(rec.calls.empty());
  frame();  // the old state's callbacks keep running
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"alpha.reason", "alpha.act"}));
  // Later transitions still start from alpha's table.
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentStateID(), St::beta);
  // A transition to a registered state brings the id and the pointer back into agreement.
  EXPECT_EQ(fsm.CurrentState(), beta.get());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StateMachine, TransitionFromAnEnteringCallbackEndsInTheNestedTarget) {
  build();
  // The outer Go enters beta, and this callback at once takes beta's own Go to gamma. The outer
  // call must not write beta as current after its callbacks return, or the nested result would be
  // lost.
  beta->addOnEntering([&] { fsm.PerformTransition(Tr::Go); });
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentStateID(), St::gamma);
  EXPECT_EQ(fsm.CurrentState(), gamma.get());
  // beta's recorder entry was added before the nested transition, so it comes first.
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"alpha.leave", "beta.enter", "beta.leave", "gamma.enter"}));
}

TEST_F(StateMachine, TransitionToOwnIdLeavesAndEntersAgain) {
  build();
  // Back is free in alpha's table after build(), so it can be pointed at alpha itself. Such a
  // transition is a full leave and enter, not a no-op.
  alpha->AddTransition(Tr::Back, St::alpha);
  fsm.PerformTransition(Tr::Back);
  EXPECT_EQ(fsm.CurrentState(), alpha.get());
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"alpha.leave", "alpha.enter"}));
}

TEST_F(StateMachine, DuplicateStateKeepsTheFirstRegistered) {
  build();
  // A separate recorder makes a call to the rejected state visible, even though both objects share
  // the id beta.
  Recorder other;
  auto impostor = other.make(St::beta, "impostor");
  fsm.AddState(impostor);
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentState(), beta.get());
  EXPECT_TRUE(other.calls.empty());
  EXPECT_EQ(fsm.CurrentStateID(), St::beta);
}

TEST_F(StateMachine, DeletedCurrentStateStaysCurrentButIsNoLongerATarget) {
  build();
  fsm.DeleteState(St::alpha);
  EXPECT_TRUE(log.lines().empty());
  // Deleting removes alpha as a target but not as the current state, so its callbacks still run
  // and its table still leads to beta.
  EXPECT_EQ(fsm.CurrentState(), alpha.get());
  frame();
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentState(), beta.get());
  // Clears the entries of the frame and of the move to beta, so the final check covers only the
  // failed return to alpha.
  rec.calls.clear();
  fsm.PerformTransition(Tr::Back);  // alpha is gone: only the id changes
  EXPECT_EQ(fsm.CurrentStateID(), St::alpha);
  EXPECT_EQ(fsm.CurrentState(), beta.get());
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(StateMachine, DeletedTransitionNoLongerApplies) {
  build();
  alpha->DeleteTransition(Tr::Go);
  EXPECT_EQ(alpha->GetOutputState(Tr::Go), St::None);
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentState(), alpha.get());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StateMachine, NullValuesAreTheOwnersChoice) {
  // With Never as the null transition, Never is rejected and None becomes a real transition.
  auto s = std::make_shared<TestState>(St::alpha);
  // Both null values are fields of the single state and are set before AddTransition, whose checks
  // depend on them. None to beta is then accepted, Never is refused as the null transition, and Go
  // to ghost is refused as the null id.
  s->nullTransition = Tr::Never;
  s->nullStateID = St::ghost;
  s->AddTransition(Tr::None, St::beta);
  s->AddTransition(Tr::Never, St::beta);
  s->AddTransition(Tr::Go, St::ghost);
  EXPECT_EQ(s->GetOutputState(Tr::None), St::beta);
  EXPECT_EQ(s->GetOutputState(Tr::Go), St::ghost);  // "not found" reads as the null id
  EXPECT_EQ(log.errors(), (std::vector<std::string>{
                              "FSMState ERROR: NullTransition is not allowed for a real transition",
                              "FSMState ERROR: NullStateID is not allowed for a real ID"}));
}

TEST_F(StateMachine, CallbacksRunInOrderAddedAndCanBeRemoved) {
  auto s = std::make_shared<TestState>(St::alpha);
  std::string order;
  s->addOnAction([&] { order += "1"; });
  // The returned handle identifies this one callback for removal. Using it a second time gives
  // false and leaves the others in place.
  const auto second = s->addOnAction([&] { order += "2"; });
  s->addOnAction([&] { order += "3"; });
  s->Act();
  EXPECT_TRUE(s->removeOnAction(second));
  EXPECT_FALSE(s->removeOnAction(second));
  s->Act();
  // The two literals join into "12313": 123 from the first Act, then 13 once the second callback
  // is gone.
  EXPECT_EQ(order,
            "123"
            "13");
  s->Reason();  // an empty list does nothing
  EXPECT_EQ(order, "12313");
}

TEST_F(StateMachine, MachineWithoutStatesIgnoresTransitions) {
  fsm.PerformTransition(Tr::Go);
  // With no state added there is no table to consult, so the pointer stays null and the id stays
  // None.
  EXPECT_EQ(fsm.CurrentState(), nullptr);
  EXPECT_EQ(fsm.CurrentStateID(), St::None);
}

TEST_F(StateMachine, CallbackMayDeleteItsOwnStateWhileRunning) {
  build();
  // When the nested Go runs, neither the machine's list nor the test refers to beta any more, and
  // gamma is about to replace it as current. The machine has to keep beta and its callback list
  // alive until the outer call has finished with them.
  beta->addOnEntering([&] {
    fsm.DeleteState(St::beta);
    beta.reset();                   // the test's reference goes too
    fsm.PerformTransition(Tr::Go);  // leaves beta while its entering list is still running
  });
  fsm.PerformTransition(Tr::Go);
  EXPECT_EQ(fsm.CurrentState(), gamma.get());
}

}  // namespace
