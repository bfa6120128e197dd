// The first scene's only job: load the splash.
#pragma once
#include "engine/Component.h"

class LoaderScript : public engine::Component {
protected:
    void awake() override;
};
