/*
 * Tests a tree of scene objects, in large part through the order in which component hooks run.
 * Recorder components append their hooks to a shared log, Frame plays one frame with destruction
 * at its end, and Take empties the log so that a check sees only what happened since the last one.
 * Components added to active objects wake inside AddComponent, which is why several tests clear
 * the log before the part they measure. Later tests cover routines hosted by components, lookups,
 * sibling order, reparenting, prefabs, layers and lifetime watches.
 */
#include "engine/DebugLog.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

/// Writes "<tag>.<Hook>" for every lifecycle hook into a shared log.
class Recorder : public Component {
public:
    Recorder(Log* log, std::string tag) : mLog(log), mTag(std::move(tag)) {}
    // Steps a test hangs on a hook. They run after the hook's own entry is written, so whatever
    // they set off shows up later in the log.
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    std::function<void()> onAwake;

protected:
    void Awake() override { Write("Awake", onAwake); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update", onUpdate); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy", onDestroy); }

private:
    /// Logs the hook, then runs the test's extra step for it, if any.
    void Write(const char* hook, const std::function<void()>& then = {}) {
        mLog->push_back(mTag + "." + hook);
        // Hooks without a step pass an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (then) {
            then();
        }
    }
    Log* mLog;
    std::string mTag;
};

// These two have no hooks and differ only by type, which is what the lookups by type need.
class Marker : public Component {};
class OtherMarker : public Component {};

/// One frame as the driver runs it, without input or drawing.
void Frame(Scene& scene, int fixedSteps = 0) {
    for (int i = 0; i < fixedSteps; ++i) {
        scene.FixedUpdate();
    }
    scene.Update();
    RoutineRunner::Default().ResumeAfterUpdate();
    RoutineRunner::Default().ResumeEndOfFrame();
    // Destruction comes last, so a marked object still gets its updates and its routines still
    // resume in the frame that marked it.
    scene.DestroyMarked();
}

// Hands over the entries and leaves the same vector empty. Recorders keep the address of that
// vector, so it has to be emptied in place; many calls use it just for that and drop the result.
Log Take(Log& log) {
    Log out;
    out.swap(log);
    return out;
}

TEST(SceneLifecycle, HooksRunInOrderAcrossFramesAndActivation) {
    Log log; // before the scene: its teardown still writes here
    Scene scene;
    SceneObject* obj = scene.CreateObject("a");
    Recorder* r = obj->AddComponent<Recorder>(&log, "a");
    LifetimeWatch watch = r->Watch();
    EXPECT_EQ(Take(log), (Log{"a.Awake", "a.OnEnable"}));

    // Start runs ahead of the first fixed step, not just ahead of the first Update, and is not
    // repeated for the Update that follows.
    Frame(scene, 1);
    EXPECT_EQ(Take(log), (Log{"a.Start", "a.FixedUpdate", "a.Update"}));
    Frame(scene);
    EXPECT_EQ(Take(log), (Log{"a.Update"}));

    obj->SetActive(false);
    // Two fixed steps and an update pass without an entry while the object is inactive, and waking
    // it again brings OnEnable but no second Awake or Start.
    Frame(scene, 2);
    obj->SetActive(true);
    EXPECT_EQ(Take(log), (Log{"a.OnDisable", "a.OnEnable"}));

    r->SetEnabled(false);
    Frame(scene);
    r->SetEnabled(true);
    EXPECT_EQ(Take(log), (Log{"a.OnDisable", "a.OnEnable"}));

    // deferred: still updated and alive for the rest of the frame
    obj->Destroy();
    // Calls the passes one by one instead of Frame, so that the checks can look at the object
    // between its last Update and its destruction.
    scene.Update();
    EXPECT_TRUE(watch.Alive());
    EXPECT_EQ(scene.Find("a"), obj);
    scene.DestroyMarked();
    EXPECT_EQ(Take(log), (Log{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(watch.Alive());
    EXPECT_EQ(scene.Find("a", true), nullptr);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST(SceneLifecycle, InactiveObjectsWakeOnlyWhenActivated) {
    Log log;
    Scene scene;
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetActive(false);
    SceneObject* child = scene.CreateObject("child", parent);
    child->AddComponent<Recorder>(&log, "c");
    Frame(scene, 1);
    EXPECT_TRUE(log.empty()) << "nothing runs under an inactive parent";

    // a disabled component wakes with its object but is not enabled, started or updated
    Recorder* off = child->AddComponent<Recorder>(&log, "off");
    off->SetEnabled(false);
    // Activation reaches the child through its parent. Each component gets its Awake now, since
    // none ran when it was added under an inactive parent, and "off" stops there because it is
    // disabled.
    parent->SetActive(true);
    EXPECT_EQ(Take(log), (Log{"c.Awake", "c.OnEnable", "off.Awake"}));
    Frame(scene);
    EXPECT_EQ(Take(log), (Log{"c.Start", "c.Update"}));

    // OnEnable runs inside this call, while Start waits for the next frame, where it still comes
    // before the Updates of components that started long ago.
    off->SetEnabled(true);
    Frame(scene);
    EXPECT_EQ(Take(log), (Log{"off.OnEnable", "off.Start", "c.Update", "off.Update"}));

    // a component that never woke gets no destroy hook
    SceneObject* sleeper = scene.CreateObject("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>(&log, "s");
    sleeper->DestroyImmediate();
    EXPECT_TRUE(log.empty());
}

TEST(SceneLifecycle, StartsPrecedeUpdatesAndLateAdditionsStartNextFrame) {
    Log log;
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* a1 = scene.CreateObject("a1", a);
    Recorder* ra = a->AddComponent<Recorder>(&log, "a");
    b->AddComponent<Recorder>(&log, "b");
    a1->AddComponent<Recorder>(&log, "a1");
    bool added = false;
    ra->onUpdate = [&] {
        // Runs on each Update of a, so without the flag every frame would add another component to
        // b.
        if (!added) {
            added = true;
            b->AddComponent<Recorder>(&log, "late");
        }
    };
    Take(log);
    Frame(scene);
    // hierarchy order: a, its child a1, then b; all Starts before any Update
    EXPECT_EQ(Take(log), (Log{"a.Start", "a1.Start", "b.Start", "a.Update", "late.Awake",
                              "late.OnEnable", "a1.Update", "b.Update"}));
    // Moves b ahead of a, so the second frame runs b's two components first. The late one now gets
    // the Start it missed, before any Update.
    b->SetAsFirstSibling();
    Frame(scene);
    EXPECT_EQ(Take(log), (Log{"late.Start", "b.Update", "late.Update", "a.Update", "a1.Update"}));
}

/// Logs its Start and FixedUpdate only: it keeps the default, empty Update.
class FixedOnly : public Component {
public:
    explicit FixedOnly(Log* log) : mLog(log) {}

protected:
    void Start() override { mLog->push_back("fixed.Start"); }
    void FixedUpdate() override { mLog->push_back("fixed.FixedUpdate"); }

private:
    Log* mLog;
};

TEST(SceneLifecycle, PassesFollowEveryChangeOfTheTreeAcrossSteadyFrames) {
    // The passes keep their list while nothing changes: each step changes the tree, then two
    // frames must both show the order a fresh walk of the hierarchy gives.
    Log log;
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* c = scene.CreateObject("c", a);
    Recorder* ra = a->AddComponent<Recorder>(&log, "a");
    b->AddComponent<Recorder>(&log, "b");
    // A component without hooks placed ahead of c's recorder; it must leave the order of the
    // passes as it is.
    c->AddComponent<Marker>();
    c->AddComponent<Recorder>(&log, "c");
    // Added after b's recorder, so its fixed step follows b's own. It adds nothing to the Update
    // entries.
    b->AddComponent<FixedOnly>(&log);
    // Uses up the Start hooks, so the steps below see only FixedUpdate and Update entries.
    Frame(scene, 1);
    Take(log);
    struct Step {
        const char* what;
        std::function<void()> change;
        /// Recorders in the order they must run; the FixedUpdate of b's other component
        /// comes right after b's own.
        std::vector<std::string> order;
    };
    // The steps build on one another, so their order matters: "enable both" undoes the two steps
    // before it, and the tree then still has b first with c under it.
    const Step steps[] = {
        {"steady", [] {}, {"a", "c", "b"}},
        {"reparent", [&] { c->SetParent(b); }, {"a", "b", "c"}},
        {"sibling order", [&] { b->SetAsFirstSibling(); }, {"b", "c", "a"}},
        {"disable", [&] { ra->SetEnabled(false); }, {"b", "c"}},
        {"deactivate", [&] { b->SetActive(false); }, {}},
        {"enable both",
         [&] {
             // Switched on before b, yet a runs last: the place in the tree decides, not the order
             // of enabling.
             ra->SetEnabled(true);
             b->SetActive(true);
         },
         {"b", "c", "a"}},
        {"destroy", [&] { c->DestroyImmediate(); }, {"b", "a"}},
    };
    for (const Step& step : steps) {
        step.change();
        Take(log); // the hooks the change itself ran
        Log expected;
        for (const std::string& tag : step.order) {
            expected.push_back(tag + ".FixedUpdate");
            // Only the fixed pass gets the extra entry, as b's second component has no Update of
            // its own.
            if (tag == "b") {
                expected.push_back("fixed.FixedUpdate");
            }
        }
        for (const std::string& tag : step.order) {
            expected.push_back(tag + ".Update");
        }
        for (int frame = 0; frame < 2; ++frame) {
            Frame(scene, 1);
            EXPECT_EQ(Take(log), expected) << step.what << ", frame " << frame;
        }
    }
}

/// Logs its Update, then destroys its own object from inside it.
class SelfDestroyer : public Component {
public:
    explicit SelfDestroyer(Log* log) : mLog(log) {}

protected:
    void Update() override {
        mLog->push_back("q.Update");
        // Destroys the object that owns this component, so the component itself may be gone when
        // the call returns. The entry is written first, and no member may be touched afterwards.
        GetScene().DestroyImmediate(&GetObject());
    }
    void OnDestroy() override { mLog->push_back("q.OnDestroy"); }

private:
    Log* mLog;
};

TEST(SceneLifecycle, PassesDropWhatGoesAwayBetweenAndDuringFrames) {
    // Steps in sequence over roots a, b, c, d; a change runs between frames or inside a's
    // Update. The frame of the change, then two more, must show what the table says.
    Log log;
    Scene scene;
    std::vector<SceneObject*> objects;
    std::vector<Recorder*> recorders;
    // Indexes 0 to 3 in both vectors stand for a, b, c and d; the steps below rely on that.
    for (const char* tag : {"a", "b", "c", "d"}) {
        objects.push_back(scene.CreateObject(tag));
        recorders.push_back(objects.back()->AddComponent<Recorder>(&log, tag));
    }
    std::function<void()> inUpdate;
    recorders[0]->onUpdate = [&inUpdate] {
        if (inUpdate) {
            // Empties inUpdate before the call, so a change runs in one Update only, and the
            // function being run is a temporary that no longer depends on the variable.
            std::exchange(inUpdate, {})();
        }
    };
    Frame(scene);
    Take(log);
    struct Step {
        const char* what;
        bool duringUpdate;
        std::function<void()> change;
        // What the frame of the change must log; the field below holds what each of the two frames
        // after it must log.
        Log first;
        Log after;
    };
    const Log abd{"a.Update", "b.Update", "d.Update"};
    const Step steps[] = {
        {"disable the last",
         false,
         [&] { recorders[3]->SetEnabled(false); },
         {"a.Update", "b.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"disable the next to last",
         false,
         [&] { recorders[2]->SetEnabled(false); },
         {"a.Update", "b.Update"},
         {"a.Update", "b.Update"}},
        {"switch one off and another on",
         true,
         [&] {
             // Neither of the two updates in this frame: b is switched off before its turn, and c
             // was off when the pass began, so it joins from the next frame.
             recorders[1]->SetEnabled(false);
             recorders[2]->SetEnabled(true);
         },
         {"a.Update", "b.OnDisable", "c.OnEnable"},
         {"a.Update", "c.Update"}},
        {"enable the rest",
         false,
         [&] {
             recorders[1]->SetEnabled(true);
             recorders[3]->SetEnabled(true);
         },
         {"a.Update", "b.Update", "c.Update", "d.Update"},
         {"a.Update", "b.Update", "c.Update", "d.Update"}},
        {"destroy one, switch one off and on again",
         true,
         [&] {
             // Unlike c in the earlier step, b was already part of this pass, so going off and on
             // again before its turn doesn't cost it its Update. The entries of c in both vectors
             // dangle from here on, and later steps must not use them.
             objects[2]->DestroyImmediate();
             recorders[1]->SetEnabled(false);
             recorders[1]->SetEnabled(true);
         },
         {"a.Update", "c.OnDisable", "c.OnDestroy", "b.OnDisable", "b.OnEnable", "b.Update",
          "d.Update"},
         abd},
        {"one that destroys itself",
         false,
         [&] {
             // Placed first among the roots, so the pass loses the very item it is running and
             // must still reach a, b and d.
             SceneObject* q = scene.CreateObject("q");
             q->AddComponent<SelfDestroyer>(&log);
             q->SetAsFirstSibling();
         },
         {"q.Update", "q.OnDestroy", "a.Update", "b.Update", "d.Update"},
         abd},
    };
    for (const Step& step : steps) {
        if (step.duringUpdate) {
            inUpdate = step.change;
        } else {
            step.change();
        }
        // For a change inside an Update there is nothing to take yet; its hooks are logged during
        // the next Frame and belong to the step's first list.
        Take(log); // the hooks a change between frames ran itself
        Frame(scene);
        EXPECT_EQ(Take(log), step.first) << step.what;
        for (int frame = 0; frame < 2; ++frame) {
            Frame(scene);
            EXPECT_EQ(Take(log), step.after) << step.what << ", frame " << frame;
        }
    }
}

TEST(SceneLifecycle, DestroyImmediateDuringUpdateLeavesNoDanglingCall) {
    Log log;
    Scene scene;
    // Created before the victim, so it updates first and the kill lands while both victims still
    // wait for their turn in the pass.
    SceneObject* killer = scene.CreateObject("killer");
    SceneObject* victim = scene.CreateObject("victim");
    SceneObject* victimChild = scene.CreateObject("victimChild", victim);
    Recorder* k = killer->AddComponent<Recorder>(&log, "k");
    victim->AddComponent<Recorder>(&log, "v");
    Recorder* vc = victimChild->AddComponent<Recorder>(&log, "vc");
    // Taken while the objects exist, because afterwards the raw pointers can't be asked whether
    // their targets are alive.
    LifetimeWatch childWatch = victimChild->Watch();
    LifetimeWatch componentWatch = vc->Watch();
    k->onUpdate = [&] {
        if (victim) {
            scene.DestroyImmediate(victim);
            // The step runs on every Update of the killer, so the pointer is cleared to keep a
            // later frame from destroying the object twice.
            victim = nullptr;
        }
    };
    Take(log);
    Frame(scene);
    Log got = Take(log);
    // All three have started, since Starts come before any Update. The parent's hooks run before
    // those of its child.
    Log want{"k.Start",     "v.Start",     "vc.Start",     "k.Update",
             "v.OnDisable", "v.OnDestroy", "vc.OnDisable", "vc.OnDestroy"};
    EXPECT_EQ(got, want) << "the destroyed pair must not update after the kill";
    EXPECT_FALSE(childWatch.Alive());
    EXPECT_FALSE(componentWatch.Alive());
}

TEST(SceneLifecycle, DestroyHooksMayMarkMoreWithinTheSameFrame) {
    Log log;
    Scene scene;
    SceneObject* first = scene.CreateObject("first");
    SceneObject* second = scene.CreateObject("second");
    Recorder* r1 = first->AddComponent<Recorder>(&log, "1");
    second->AddComponent<Recorder>(&log, "2");
    Recorder* extra = first->AddComponent<Recorder>(&log, "x");
    // Marks another object while DestroyMarked is already at work; the same call has to pick it
    // up, or the root count below would be 1.
    r1->onDestroy = [&] { second->Destroy(); };
    // Marked before its object, so its hooks come first, and they must not run again when the
    // object itself goes.
    extra->Destroy(); // a component alone
    first->Destroy();
    first->Destroy(); // twice is once
    Take(log);
    scene.DestroyMarked();
    EXPECT_EQ(Take(log), (Log{"x.OnDisable", "x.OnDestroy", "1.OnDisable", "1.OnDestroy",
                              "2.OnDisable", "2.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
    EXPECT_EQ(scene.MarkedCount(), 0u);
}

TEST(SceneLifecycle, SceneTeardownRunsDestroyHooks) {
    Log log;
    // Declared outside the block so that it outlives the scene and can still be asked afterwards.
    LifetimeWatch watch;
    {
        Scene scene;
        SceneObject* o = scene.CreateObject("o");
        watch = o->AddComponent<Recorder>(&log, "o")->Watch();
        Take(log);
    }
    EXPECT_EQ(log, (Log{"o.OnDisable", "o.OnDestroy"}));
    EXPECT_FALSE(watch.Alive());
}

class RoutineHost : public Component {};

Routine CountFrames(int* count) {
    for (;;) {
        // The wait comes before the count, so starting the routine adds nothing and each frame it
        // is resumed in adds one.
        co_await NextFrame{};
        ++*count;
    }
}

class SceneRoutines : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(&mClock); }
    void TearDown() override {
        // The default runner is shared and outlives the test. A routine left in it could be
        // resumed by a later test's Frame and write through a pointer to a local that is gone.
        RoutineRunner::Default().StopAll();
        Time::Reset(nullptr);
    }
    void Step(Scene& scene) {
        mClock.Advance(0.016);
        // Has to come before Frame resumes the routines, since a NextFrame wait does not end
        // within the frame it began in.
        Time::Advance();
        Frame(scene);
    }
    ManualClock mClock;
};

TEST_F(SceneRoutines, RoutinesStopWhenTheHostGoesInactiveOrIsDestroyed) {
    Scene scene;
    SceneObject* obj = scene.CreateObject("host");
    RoutineHost* host = obj->AddComponent<RoutineHost>();
    int frames = 0;
    RoutineHandle h = host->StartRoutine(CountFrames(&frames), "count");
    ASSERT_TRUE(h.Valid());
    Step(scene);
    Step(scene);
    EXPECT_EQ(frames, 2);

    // Stops the routine at once, with no frame in between. Activating the object again doesn't
    // bring it back: the count goes from 2 to 3 below through the newly started routine alone.
    obj->SetActive(false);
    EXPECT_FALSE(RoutineRunner::Default().IsRunning(h));
    DebugLog::ClearRing();
    EXPECT_FALSE(host->StartRoutine(CountFrames(&frames)).Valid());
    EXPECT_TRUE(DebugLog::Contains("inactive"));

    obj->SetActive(true);
    h = host->StartRoutine(CountFrames(&frames), "count");
    Step(scene);
    EXPECT_EQ(frames, 3);
    host->StopRoutine("count");
    EXPECT_FALSE(RoutineRunner::Default().IsRunning(h));

    h = host->StartRoutine(CountFrames(&frames));
    // Only marks the object, so the routine is resumed once more in the next step, taking the
    // count from 3 to 4, before the destruction at the frame's end stops it.
    obj->Destroy();
    Step(scene);
    EXPECT_FALSE(RoutineRunner::Default().IsRunning(h));
    Step(scene);
    EXPECT_EQ(frames, 4);
}

TEST(SceneLookups, ComponentsOnChildrenAndParentsRespectActivity) {
    Scene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* a = scene.CreateObject("a", root);
    SceneObject* a1 = scene.CreateObject("a1", a);
    SceneObject* b = scene.CreateObject("b", root);
    Marker* onA1 = a1->AddComponent<Marker>();
    Marker* onB = b->AddComponent<Marker>();
    Marker* onRoot = root->AddComponent<Marker>();
    OtherMarker* other = a->AddComponent<OtherMarker>();
    // Makes a1 inactive in the hierarchy as well, although a1's own flag is never touched.
    a->SetActive(false);

    EXPECT_EQ(root->GetComponent<Marker>(), onRoot);
    // Looks at the object alone, so the markers on its parent and its child don't count.
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    // A base type matches derived components, and the lookup on the object itself works even
    // though a is inactive.
    EXPECT_EQ(a->GetComponent<Component>(), other);

    struct Case {
        const char* what;
        std::vector<Marker*> got;
        std::vector<Marker*> want;
    };
    // Child lookups list results in hierarchy order and parent lookups go from the object upwards.
    // Both include the object they start from, if it is active or inactive ones are asked for.
    std::vector<Case> cases = {
        {"children, active only", root->GetComponentsInChildren<Marker>(), {onRoot, onB}},
        {"children, inactive too",
         root->GetComponentsInChildren<Marker>(true),
         {onRoot, onA1, onB}},
        {"children of an inactive object", a->GetComponentsInChildren<Marker>(), {}},
        {"parents of a1, active only", a1->GetComponentsInParent<Marker>(), {onRoot}},
        {"parents of a1, inactive too", a1->GetComponentsInParent<Marker>(true), {onA1, onRoot}},
        {"parents of b", b->GetComponentsInParent<Marker>(), {onB, onRoot}},
        {"whole scene", scene.FindObjectsOfType<Marker>(), {onRoot, onB}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(true), other);
    EXPECT_EQ(a1->GetComponentInParent<OtherMarker>(true), other);
    EXPECT_EQ(b->GetComponentInParent<Marker>(), onB);
}

TEST(SceneLookups, FindByNamePathAndTag) {
    Scene scene;
    SceneObject* canvas = scene.CreateObject("Canvas");
    SceneObject* panel = scene.CreateObject("Panel", canvas);
    SceneObject* button = scene.CreateObject("Button", panel);
    SceneObject* hidden = scene.CreateObject("Hidden", canvas);
    // Shares its name with the visible button, so a lookup that ignored activity or the path would
    // show up as the wrong pointer or as one result too many.
    SceneObject* twin = scene.CreateObject("Button", hidden);
    hidden->SetActive(false);
    SceneObject* cam = scene.CreateObject("Cam");
    cam->SetTag("MainCamera");

    // A bare name matches at any depth, here two levels below the root.
    EXPECT_EQ(scene.Find("Button"), button);
    EXPECT_EQ(scene.Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(scene.Find("Canvas/Hidden/Button"), nullptr);
    EXPECT_EQ(scene.Find("Canvas/Hidden/Button", true), twin);
    EXPECT_EQ(scene.Find("Hidden"), nullptr);
    EXPECT_EQ(scene.Find("Hidden", true), hidden);
    EXPECT_EQ(scene.FindAll("Button", true), (std::vector<SceneObject*>{button, twin}));
    // Takes no flag and finds the twin under the inactive object, where Find without its flag
    // gives null for the same path.
    EXPECT_EQ(canvas->FindChild("Hidden/Button"), twin);
    EXPECT_EQ(canvas->FindChild("Panel/Nope"), nullptr);
    EXPECT_EQ(scene.FindWithTag("MainCamera"), cam);
    EXPECT_EQ(scene.Find("Nobody"), nullptr);
}

TEST(SceneHierarchy, SiblingOrder) {
    Scene scene;
    SceneObject* p = scene.CreateObject("p");
    SceneObject* a = scene.CreateObject("a", p);
    SceneObject* b = scene.CreateObject("b", p);
    SceneObject* c = scene.CreateObject("c", p);
    auto names = [&] {
        std::string s;
        for (SceneObject* o : p->Children()) {
            s += o->Name();
        }
        return s;
    };
    c->SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    // The index is the place after the move: taking c out of "cab" leaves "ab", and putting it
    // back at 1 gives "acb".
    c->SetSiblingIndex(1);
    EXPECT_EQ(names(), "acb");
    // Out-of-range indexes are clamped: 99 puts a last, and -5 below puts it first.
    a->SetSiblingIndex(99);
    EXPECT_EQ(names(), "cba");
    a->SetSiblingIndex(-5);
    EXPECT_EQ(names(), "acb");
    EXPECT_EQ(b->SiblingIndex(), 2);
    b->SetAsFirstSibling();
    EXPECT_EQ(names(), "bac");
}

// Compares with a small tolerance, since positions that went through a rotation and its inverse
// are rounded floats.
void ExpectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

TEST(SceneHierarchy, ReparentingKeepsOrResetsTheWorldPlacement) {
    Scene scene;
    SceneObject* from = scene.CreateObject("from");
    from->GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* to = scene.CreateObject("to");
    to->GetTransform().SetLocalPosition({0, 100, 0});
    to->GetTransform().SetLocalEulerAngles({0, 0, 90});
    to->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* obj = scene.CreateObject("obj", from);
    obj->GetTransform().SetLocalPosition({5, 0, 0});

    ASSERT_TRUE(obj->SetParent(to, true));
    ExpectNear(obj->GetTransform().Position(), {15, 0, 0}, "world position kept");
    ExpectNear(obj->GetTransform().LossyScale(), {1, 1, 1}, "world scale kept");
    EXPECT_NEAR(Quaternion::Angle(obj->GetTransform().Rotation(), Quaternion::Identity()), 0, 0.05f)
        << "world rotation kept";
    // local = inverse of the parent: 15 right and 100 down is -50 along the parent's x
    // (its up) and -7.5 along its y (our left), halved by the scale
    ExpectNear(obj->GetTransform().LocalPosition(), {-50, -7.5f, 0}, "local follows");

    // Keeps the local values, so the world position changes: from sits at x 10 without rotation or
    // scale, and 10 - 50 gives -40.
    ASSERT_TRUE(obj->SetParent(from, false));
    ExpectNear(obj->GetTransform().LocalPosition(), {-50, -7.5f, 0}, "local kept");
    ExpectNear(obj->GetTransform().Position(), {-40, -7.5f, 0}, "world moved with it");
    EXPECT_EQ(obj->Parent(), from);
    EXPECT_EQ(to->ChildCount(), 0u);

    // The second argument is left out, and the result shows that the world placement is then kept:
    // the local x changes from -50 to -40.
    ASSERT_TRUE(obj->SetParent(nullptr));
    EXPECT_EQ(obj->Parent(), nullptr);
    EXPECT_EQ(scene.RootCount(), 3u);
    ExpectNear(obj->GetTransform().LocalPosition(), {-40, -7.5f, 0}, "a root's local is world");
}

TEST(SceneHierarchy, ReparentingRefusesCyclesAndFollowsActivity) {
    Log log;
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a);
    SceneObject* c = scene.CreateObject("c", b);
    DebugLog::ClearRing();
    // c is a's grandchild, so this would close a loop. The refused call returns false and leaves
    // the parent links as they were.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_TRUE(DebugLog::Contains("cannot become a child"));
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(a->Parent(), nullptr);

    SceneObject* off = scene.CreateObject("off");
    off->SetActive(false);
    c->AddComponent<Recorder>(&log, "c");
    Take(log);
    // The object's own flag stays on; the inactive parent alone disables its component. Moving it
    // back under a enables it again without a second Awake.
    c->SetParent(off);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_EQ(Take(log), (Log{"c.OnDisable"}));
    c->SetParent(a);
    EXPECT_EQ(Take(log), (Log{"c.OnEnable"}));
}

/// Records whether its object's child carried a Marker when it woke.
class SeesChildren : public Component {
public:
    bool sawChild = false;

protected:
    void Awake() override {
        SceneObject* child = GetObject().FindChild("gem");
        // The child is null if the component wakes before the builder has added it, and the flag
        // then stays false.
        sawChild = child && child->GetComponent<Marker>();
    }
};

TEST(ScenePrefabs, InstantiateMakesFreshCopiesWokenWhole) {
    Scene scene;
    int built = 0;
    scene.RegisterPrefab("piece", [&](SceneObject& root) {
        ++built;
        // Added before the gem on purpose of order: if it woke right here, as on an ordinary
        // active object, it would find no child.
        root.AddComponent<SeesChildren>();
        SceneObject* gem = root.GetScene().CreateObject("gem", &root);
        gem->GetTransform().SetLocalPosition({0, 1, 0});
        gem->AddComponent<Marker>();
    });
    SceneObject* board = scene.CreateObject("board");
    board->GetTransform().SetLocalPosition({100, 0, 0});

    // The position is in world space: under a board at x 100, x 110 becomes a local x of 10, and
    // the gem one unit above the root ends at y 21.
    SceneObject* p1 = scene.Instantiate("piece", board, Vector3{110, 20, 0});
    SceneObject* p2 = scene.Instantiate("piece", board);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_NE(p1, p2);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(p1->Parent(), board);
    EXPECT_EQ(p1->Name(), "piece");
    EXPECT_TRUE(p1->GetComponent<SeesChildren>()->sawChild)
        << "Awake ran before the copy was whole";
    ExpectNear(p1->GetTransform().Position(), {110, 20, 0}, "placed in the world");
    ExpectNear(p1->GetTransform().LocalPosition(), {10, 20, 0}, "under its parent");
    ExpectNear(p1->FindChild("gem")->GetTransform().Position(), {110, 21, 0}, "child moved");
    ExpectNear(p2->GetTransform().Position(), {100, 0, 0}, "builder's placement kept");
    EXPECT_NE(p1->FindChild("gem"), p2->FindChild("gem"));

    // under an inactive parent the copy sleeps until it is shown
    SceneObject* pool = scene.CreateObject("pool");
    pool->SetActive(false);
    // Instantiates from the prefab itself instead of its name. The inactive parent holds back
    // Awake even though the build is finished.
    SceneObject* sleeping = scene.Instantiate(*scene.FindPrefab("piece"), pool);
    EXPECT_FALSE(sleeping->GetComponent<SeesChildren>()->Awoken());
    // The new parent is active, so the move itself wakes the copy.
    sleeping->SetParent(board);
    EXPECT_TRUE(sleeping->GetComponent<SeesChildren>()->Awoken());

    DebugLog::ClearRing();
    EXPECT_EQ(scene.Instantiate("missing", board), nullptr);
    EXPECT_TRUE(DebugLog::Contains("missing"));
    EXPECT_EQ(scene.Instantiate(Prefab{}, board), nullptr);
}

TEST(ScenePrefabs, NestedPrefabsWakeAfterTheOutermostBuild) {
    Log log;
    Scene scene;
    scene.RegisterPrefab("inner",
                         [&](SceneObject& root) { root.AddComponent<Recorder>(&log, "inner"); });
    scene.RegisterPrefab("outer", [&](SceneObject& root) {
        root.AddComponent<Recorder>(&log, "outer");
        // Runs in the middle of the outer build. The inner copy is complete when this returns but
        // must not wake yet, so "built" is logged ahead of both Awakes.
        root.GetScene().Instantiate("inner", &root);
        log.push_back("built");
    });
    scene.Instantiate("outer");
    EXPECT_EQ(log,
              (Log{"built", "outer.Awake", "outer.OnEnable", "inner.Awake", "inner.OnEnable"}));
}

TEST(SceneObjects, LayersAndWatches) {
    EXPECT_EQ(Layers::Name(Layers::UI), "UI");
    EXPECT_EQ(Layers::FromName("Default"), 0);
    EXPECT_EQ(Layers::FromName("nope"), -1);
    EXPECT_TRUE(Layers::SetName(8, "Pieces"));
    EXPECT_EQ(Layers::FromName("Pieces"), 8);
    // Refused as out of range; SetLayer(40) below is likewise ignored, and the object keeps layer
    // 8.
    EXPECT_FALSE(Layers::SetName(32, "x"));
    EXPECT_TRUE(Layers::InMask(Layers::Mask(8), 8));
    EXPECT_FALSE(Layers::InMask(Layers::Mask(8), 5));

    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    o->SetLayer(8);
    o->SetLayer(40);
    EXPECT_EQ(o->Layer(), 8);

    Marker* m = o->AddComponent<Marker>();
    LifetimeWatch mw = m->Watch();
    LifetimeWatch ow = o->Watch();
    // Removes the component alone, so its watch ends while the object's watch lives on until the
    // object is destroyed.
    m->DestroyImmediate();
    EXPECT_FALSE(mw.Alive());
    EXPECT_TRUE(ow.Alive());
    EXPECT_EQ(o->ComponentCount(), 0u);
    o->DestroyImmediate();
    EXPECT_FALSE(ow.Alive());
}

} // namespace
