#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace qe;

// One frame of scheduler, actions and tree for 1,000 nodes that all have running actions.
static void BM_FrameWith1000AnimatedNodes(benchmark::State& state) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        n->setPosition(Vec2(float(i % 40) * 24, float(i / 40) * 24));
        scene->addChild(n, i % 7);
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, Vec2(10, 0)), EaseExponentialOut::create(ScaleTo::create(0.3f, 1.2f)),
             MoveBy::create(0.5f, Vec2(-10, 0)), ScaleTo::create(0.3f, 1.0f)})));
        n->schedule([](float) {}, 0.5f, "tick");
    }
    Director::getInstance()->mainLoop(1.0f / 60);
    for (auto _ : state) {
        Director::getInstance()->mainLoop(1.0f / 60);
        // Visit the tree as drawing would, without a renderer.
        scene->visit(nullptr, AffineTransform::identity());
    }
    Director::reset();
}
BENCHMARK(BM_FrameWith1000AnimatedNodes)->Unit(benchmark::kMicrosecond);
