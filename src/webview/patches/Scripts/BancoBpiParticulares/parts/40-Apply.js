    function applyPatch() {
        if (!ADDRESS_PATTERN.test(String(window.location.href))) return;
        ensureStyle();
        repairLanguage();
        repairMainAndSkipLink();
        repairDocumentHeading();
        repairHeadings();
        repairLandmarks();
        repairButtonSemantics();
        repairGenericControls();
        repairRepeatedControls();
        repairCompositeMobileControls();
        repairActionLinks();
        cleanNestedInteractive();
        repairSpecificLinks();
        repairAmbiguousLinks();
        repairLists();
        repairCarousels();
        repairTabs();
        repairImages();
        repairFields();
        repairContactWidgets();
        repairNoise();
        appendNoticeBar();
    }

    if (state.observer) {
        applyPatch();
        return;
    }
    state.apply = applyPatch;
    applyPatch();
    document.addEventListener('keydown', function (event) {
        var target = event.target;
        if (!target || !target.hasAttribute || !target.hasAttribute(BUTTON_MARK)) return;
        if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            target.click();
        }
    }, true);
    state.observer = new MutationObserver(function () {
        if (state.handle) clearTimeout(state.handle);
        state.handle = setTimeout(function () {
            state.handle = null;
            applyPatch();
        }, 150);
    });
    state.observer.observe(document.documentElement || document, {
        childList: true, subtree: true, attributes: true,
        attributeFilter: ['alt', 'aria-label', 'aria-labelledby', 'class', 'hidden', 'href', 'onclick', 'role', 'style', 'tabindex', 'title']
    });
})();
