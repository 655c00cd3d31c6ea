    // ---- Steps 14 .. 22 -----------------------------------------------------------------------

    function repairSpecificLinks() {
        var social = [['facebook', 'Facebook Banco BPI'], ['x_twitter', 'X Banco BPI'], ['twitter', 'X Banco BPI'],
            ['linkedin', 'LinkedIn Banco BPI'], ['instagram', 'Instagram Banco BPI'], ['youtube', 'YouTube Banco BPI']];
        all('a').forEach(function (link) {
            var haystack = (classOf(link) + ' ' + (link.getAttribute('href') || '')).toLowerCase();
            for (var i = 0; i < social.length; i++) {
                if (haystack.indexOf(social[i][0]) >= 0) { forceLabel(link, social[i][1]); break; }
            }
        });
        all('.card, .card-content, .mobile-item, [class*="Card"]').forEach(function (card) {
            var link = card.closest('a[href]');
            if (!link) return;
            var heading = first('h1, h2, h3, h4, [role="heading"]', card);
            var label = heading ? textOf(heading) : '';
            if (!label) label = cut(cleanInfoText(firstImageAlt(card)), 150);
            if (label) forceLabel(link, label);
            treatLinkedImages(link);
        });
        var domainPath = BANK_DOMAIN + '/particulares';
        var logo = all('.header__logo a[href], a[href] img[alt]').filter(function (el) {
            if (el.tagName === 'A') return true;
            var link = el.closest('a[href]');
            return norm(el.getAttribute('alt')).indexOf('Banco BPI') >= 0 && link &&
                link.getAttribute('href').indexOf(domainPath) >= 0;
        })[0];
        if (logo) forceLabel(logo.tagName === 'A' ? logo : logo.closest('a[href]'), HOME_TEXT);
        all('a[target="_blank"]').forEach(function (link) {
            var name = linkName(link);
            if (name && name.indexOf('abre em nova janela') < 0) forceLabel(link, name + NEW_WINDOW_SUFFIX);
        });
        all('a').forEach(function (link) {
            if (!hasAccessibleName(link) && classOf(link).toLowerCase().indexOf('icon') >= 0) setLabel(link, 'Abrir ligação');
        });
    }

    var AMBIGUOUS = ['Saiba mais', 'Ver tudo', 'Ver a oferta', 'Ver toda a oferta'];

    function repairAmbiguousLinks() {
        all('a[href]').forEach(function (link) {
            var name = linkName(link);
            if (!name) { setLabel(link, 'Abrir ligação'); return; }
            if (/^info:/i.test(name)) { forceLabel(link, cleanInfoText(name)); return; }
            if (AMBIGUOUS.indexOf(name) < 0) return;
            var context = '';
            var card = link.closest('.card, .card-content, .mobile-item, [class*="Card"]');
            if (card) {
                var h = firstHeadingWithText(card, 'h1, h2, h3, h4, h5, h6, [role="heading"]');
                context = h ? textOf(h) : cleanInfoText(textOf(card));
            } else {
                var region = link.closest('[role="region"], section, .fragment, .section');
                var rh = region ? firstHeadingWithText(region, 'h1, h2, h3, h4, h5, h6, [role="heading"]') : null;
                context = rh ? textOf(rh) : cleanInfoText(textOf(contentContainer(link)));
            }
            AMBIGUOUS.forEach(function (phrase) { context = context.split(phrase).join(''); });
            context = norm(context);
            if (context) forceLabel(link, name + ': ' + cut(context, 140));
        });
    }

    function markListItem(item, list) {
        if (item.tagName === 'LI') {
            var r = roleOf(item);
            if (r === 'presentation' || r === 'none') item.removeAttribute('role');
            return;
        }
        if (isNativeInteractive(item) && item.parentElement === list) {
            var wrapper = document.createElement('span');
            wrapper.setAttribute('role', 'listitem');
            wrapper.setAttribute(WRAPPER_MARK, 'true');
            wrapper.style.display = 'contents';
            list.insertBefore(wrapper, item);
            wrapper.appendChild(item);
            return;
        }
        if (isNativeInteractive(item) && item.parentElement && item.parentElement.hasAttribute(WRAPPER_MARK)) {
            setAttr(item.parentElement, 'role', 'listitem');
            return;
        }
        var role = roleOf(item);
        if (!role || role === 'presentation' || role === 'none') setAttr(item, 'role', 'listitem');
    }

    function repeatedItems(container) {
        var children = Array.prototype.slice.call(container.children);
        var items = children.filter(function (c) { return hasText(c) && !!first('a[href], button, [role="button"]', c); });
        if (items.length < 2) {
            items = children.filter(function (c) {
                return c.matches('a[href], button, [role="button"]') && (hasText(c) || linkName(c) !== '');
            });
        }
        return items;
    }

    function repairRepeatedList(container, fallback) {
        if (container.hasAttribute(REPEATED_LIST_MARK)) return;
        var isNative = container.tagName === 'UL' || container.tagName === 'OL';
        var role = roleOf(container);
        if (role && role !== 'list' && !isNative) return;
        var items = repeatedItems(container);
        if (items.length < 2) return;
        if (!isNative) setRole(container, 'list');
        if (!hasLabel(container)) {
            var heading = nearestHeading(container);
            if (heading) labelledBy(container, heading, 'qzo-bpi-list-heading');
            else if (fallback) setLabel(container, fallback);
        }
        items.forEach(function (item) { markListItem(item, container); });
        container.setAttribute(REPEATED_LIST_MARK, 'true');
    }

    function deepestCommonAncestor(links, container) {
        for (var node = links[0].parentElement; node; node = node.parentElement) {
            var holdsAll = links.every(function (l) { return node.contains(l); });
            if (holdsAll) return node;
            if (node === container) break;
        }
        return container;
    }

    function repairLists() {
        all('ul, ol').forEach(function (list) {
            var count = all('li, a, button, [role="button"]', list).length;
            if (count < 2) return;
            [list].concat(all(':scope > li', list)).forEach(function (el) {
                var r = roleOf(el);
                if (r === 'presentation' || r === 'none') el.removeAttribute('role');
            });
        });
        [['.header__menu-segmentos .ListRecords', 'Segmentos Banco BPI'],
            ['.header__menu-segmentos-bpi .ListRecords', 'Ligações institucionais Banco BPI'],
            ['.menu-mobile-items_container .ListRecords', 'Opções do menu móvel'],
            ['.ListRecords', LIST_FALLBACK], ['[class*="ListRecords"]', LIST_FALLBACK],
            ['.links-list, .link-list, .menu-list, .cards-list, .card-list', LIST_FALLBACK],
            ['.footer__links-column ul', 'Ligações do rodapé'], ['.footer__links-column .ListRecords', 'Ligações do rodapé']]
            .forEach(function (pair) {
                all(pair[0]).forEach(function (el) {
                    if (all('a[href]', el).length >= 2 || all('li, .link', el).length >= 2) {
                        setRole(el, 'list'); setLabel(el, pair[1]);
                    }
                });
            });
        all('.header__menu-segmentos .link, .header__menu-segmentos-bpi .link, .footer__links-column li')
            .forEach(function (el) { setRole(el, 'listitem'); });

        GROUP_HEADINGS.forEach(function (text) {
            var heading = findByText('*', text);
            var container = contentContainer(heading);
            if (!container || container.hasAttribute(LIST_MARK)) return;
            var links = all('a[href]', container);
            if (links.length < 2) return;
            var list = deepestCommonAncestor(links, container);
            setRole(list, 'list');
            if (!hasLabel(list) && heading) labelledBy(list, heading, 'qzo-bpi-list-heading');
            links.forEach(function (link) {
                var parent = link.parentElement;
                if (parent && parent !== list && all('a[href]', parent).length === 1) setRole(parent, 'listitem');
            });
            container.setAttribute(LIST_MARK, 'true');
        });

        all('[role="region"], main, .fragment, .section, .tabs-content, .cards, [class*="Cards"], [class*="ListRecords"]')
            .forEach(function (container) {
                if (container.hasAttribute(CARD_LIST_MARK)) return;
                var cards = all('a[href] .card, a[href] .card-content, a[href] .mobile-item, a[href] [class*="Card"]', container);
                var cardLinks = [];
                cards.forEach(function (card) {
                    var link = card.closest('a[href]');
                    if (container.contains(link) && cardLinks.indexOf(link) < 0) cardLinks.push(link);
                });
                if (cardLinks.length < 2) return;
                var grand = cards[0].parentElement && cards[0].parentElement.parentElement;
                var list = grand && container.contains(grand) ? grand : container;
                var role = roleOf(list);
                if (role && role !== 'list') return;
                setRole(list, 'list');
                var h = first('h1, h2, h3, [role="heading"], .section-title, .fragment-title', container);
                if (h && hasText(h) && !hasLabel(list)) labelledBy(list, h, 'qzo-bpi-card-list-heading');
                cardLinks.forEach(function (link) {
                    if (link.parentElement && link.parentElement !== list) setRole(link.parentElement, 'listitem');
                });
                container.setAttribute(CARD_LIST_MARK, 'true');
            });

        all('.ListRecords, .links-list, .link-list, .menu-list, .cards-list, .card-list, [class*="ListRecords"], ' +
            '[class*="links-list"], [class*="card-list"]').forEach(function (el) { repairRepeatedList(el, LIST_FALLBACK); });
        all('[role="region"], main, section, .fragment, .section, .tabs-content, [class*="Fragment"], [class*="Section"]')
            .forEach(function (el) {
                var qualified = Array.prototype.slice.call(el.children).filter(function (c) {
                    return hasText(c) && all('a[href], button, [role="button"]', c).length === 1;
                });
                if (qualified.length >= 2) repairRepeatedList(el, null);
            });
        all('[role="list"]').forEach(function (list) {
            if (first('[role="listitem"], li', list)) return;
            repeatedItems(list).forEach(function (item) { markListItem(item, list); });
        });
    }

    function clonedSlide(link) {
        var node = link.closest('.clone, .cloned, .slick-cloned, [class*="clone"], [class*="Clone"], [aria-hidden="true"]');
        return node;
    }

    function repairCarousels() {
        [['.slider-next-arrow', 'Mostrar próximos itens'], ['.slider-prev-arrow', 'Mostrar itens anteriores'],
            ['.scroll-to_top', 'Voltar ao topo']].forEach(function (pair) {
            all(pair[0]).forEach(function (el) { makeButton(el, pair[1], false); });
        });
        all('.carousel, .slider, .gallery, [class*="Carousel"], [class*="carousel"], [class*="Slider"], [class*="slider"], ' +
            '[class*="Gallery"], [class*="gallery"]').forEach(function (carousel) {
            if (all('a[href], button, [role="button"]', carousel).length < 2) return;
            setRole(carousel, 'region');
            setLabel(carousel, 'Destaques Banco BPI');
            setAttr(carousel, 'aria-roledescription', 'carousel');
            var seen = {};
            all('a[href]', carousel).forEach(function (link) {
                var name = cut(cleanInfoText(linkName(link)), 150);
                forceLabel(link, name);
                treatLinkedImages(link);
                var key = norm(link.getAttribute('href')).toLowerCase() + '|' + name;
                var slide = clonedSlide(link);
                if (seen[key] && slide) {
                    setAttr(slide, 'aria-hidden', 'true');
                    takeOutOfTabOrder(slide);
                } else {
                    seen[key] = true;
                }
            });
        });
    }

    function repairTabs() {
        all('[role="tablist"]').forEach(function (tablist) {
            all('[role="tab"]', tablist).forEach(function (tab) {
                if (!hasText(tab)) return;
                for (var node = tab.parentElement; node && node !== tablist; node = node.parentElement) {
                    if (/Content/.test(classOf(node)) || /Content/.test(node.id || '')) return;
                }
                forceLabel(tab, textOf(tab));
                if (tab.classList.contains('active') || tab.classList.contains('is--active')) setAttr(tab, 'aria-selected', 'true');
            });
        });
    }

    function hideImage(img) {
        setAttr(img, 'aria-hidden', 'true');
        setAttr(img, 'role', 'presentation');
        if (img.hasAttribute('alt')) setAttr(img, 'alt', '');
    }
    function cleanAlt(img) {
        return cleanInfoText(norm(img.getAttribute('alt')).replace(/^image:\s*/i, ''));
    }
    function shouldExposeLinkedImage(img, link) {
        if (!isRendered(img)) return false;
        if (!cleanAlt(img) && !norm(img.getAttribute('title'))) return false;
        if (link.closest('header, footer, [role="banner"], [role="contentinfo"]')) return false;
        var inCard = !!img.closest('.card, .card-content, .mobile-item, [class*="Card"], .carousel, .slider, .gallery, ' +
            '[class*="carousel"], [class*="Carousel"], [class*="slider"], [class*="Slider"], [class*="gallery"], [class*="Gallery"]');
        return inCard || !!link.closest('main, [role="main"]');
    }
    function exposeLinkedImage(img, link, label) {
        if (shouldExposeLinkedImage(img, link)) {
            removeAttr(img, 'aria-hidden');
            removeAttr(img, 'role');
            setAttr(img, 'alt', cut(label, 150));
        } else {
            setAttr(img, 'aria-hidden', 'true');
            setAttr(img, 'role', 'presentation');
            setAttr(img, 'alt', '');
        }
    }
    function treatLinkedImages(link) {
        all('img', link).forEach(function (img) {
            exposeLinkedImage(img, link, cleanAlt(img) || norm(img.getAttribute('title')) || cleanInfoText(linkName(link)));
        });
    }

    function repairImages() {
        all('img').forEach(function (img) {
            var link = img.closest('a[href]');
            if (link) {
                var alt = cleanAlt(img);
                var name = linkName(link);
                if (/^(image|info):/i.test(name)) forceLabel(link, cut(cleanInfoText(name.replace(/^image:\s*/i, '')), 150));
                else if (!hasText(link) && !hasExplicitName(link)) {
                    var label = alt || norm(img.getAttribute('title'));
                    if (label) forceLabel(link, cut(label, 150));
                }
                if (hasAccessibleName(link) || hasExplicitName(link)) {
                    exposeLinkedImage(img, link, alt || norm(img.getAttribute('title')) || cleanInfoText(linkName(link)));
                    return;
                }
            }
            var card = img.closest('.card, .card-content, .mobile-item, [class*="Card"]');
            var cardHeading = card ? firstHeadingWithText(card, 'h1, h2, h3, h4, h5, h6, [role="heading"]') : null;
            if (cardHeading && link) {
                setLabel(link, textOf(cardHeading));
                setAttr(img, 'aria-hidden', 'true');
                setAttr(img, 'role', 'presentation');
                return;
            }
            if (img.hasAttribute('alt')) {
                if (/^info:/i.test(norm(img.getAttribute('alt'))) && link) {
                    forceLabel(link, cleanInfoText(img.getAttribute('alt')));
                    hideImage(img);
                }
                return;
            }
            if (img.hasAttribute('title')) setAttr(img, 'alt', img.getAttribute('title'));
            else { setAttr(img, 'aria-hidden', 'true'); setAttr(img, 'role', 'presentation'); }
        });
    }

    function inferFieldLabel(field) {
        var key = ((field.id || '') + ' ' + classOf(field) + ' ' + (field.getAttribute('name') || '')).toLowerCase();
        if (/countrycode|country/.test(key)) return 'Indicativo telefónico';
        if (/phone|telefone/.test(key)) return 'Telefone';
        if (/nome|name/.test(key)) return 'Nome';
        if (/email/.test(key)) return 'Email';
        if (/nif/.test(key)) return 'NIF';
        if (/schedule|horario/.test(key)) return 'Hora para contacto';
        return norm(field.getAttribute('name'));
    }
    function nearbyLabel(field) {
        var sibling = field.previousElementSibling;
        for (var i = 0; i < 4 && sibling; i++, sibling = sibling.previousElementSibling) {
            if (sibling.tagName === 'LABEL' && hasText(sibling)) return sibling;
            var inner = first('label', sibling);
            if (inner && hasText(inner)) return inner;
        }
        var inParent = field.parentElement ? first('label', field.parentElement) : null;
        return inParent && hasText(inParent) ? inParent : null;
    }

    function repairFields() {
        all('iframe:not([title])').forEach(function (frame) { frame.setAttribute('title', 'Área de autenticação Banco BPI'); });
        all('input:not([type="hidden"]), select, textarea').forEach(function (field) {
            var type = (field.getAttribute('type') || '').toLowerCase();
            if (field.tagName === 'INPUT' && (type === 'submit' || type === 'button' || type === 'reset')) {
                forceLabel(field, norm(field.value) || textOf(field) || 'Botão de formulário');
                return;
            }
            if (hasLabel(field)) return;
            var inferred = inferFieldLabel(field);
            if (inferred) { setAttr(field, 'aria-label', inferred); return; }
            if (field.id) {
                var forLabel = first('label[for="' + (window.CSS && CSS.escape ? CSS.escape(field.id) : field.id) + '"]');
                if (forLabel && hasText(forLabel)) { labelledBy(field, forLabel, 'qzo-bpi-field-label'); return; }
            }
            var near = nearbyLabel(field);
            if (near) {
                if (!near.hasAttribute('for')) near.setAttribute('for', ensureId(field, 'qzo-bpi-field'));
                labelledBy(field, near, 'qzo-bpi-field-label');
                return;
            }
            setAttr(field, 'aria-label', norm(field.getAttribute('placeholder')) || norm(field.getAttribute('title')) ||
                norm(field.getAttribute('name')) || 'Campo de formulário Banco BPI');
        });
    }

    function updateWidgetState(widget) {
        if (isRendered(widget)) {
            removeAttr(widget, 'aria-hidden');
            restoreTabOrder(widget);
            if (widget.matches('.bs-popup-container, [id^="webcarePopup_"], [class*="cmec_windowBySideData"], #c2cForm')) {
                setRole(widget, 'dialog');
                setAttr(widget, 'aria-modal', 'false');
            }
        } else {
            setAttr(widget, 'aria-hidden', 'true');
            takeOutOfTabOrder(widget);
        }
    }
    function updateStepState(step) {
        if (isRendered(step)) { removeAttr(step, 'aria-hidden'); restoreTabOrder(step); }
        else { setAttr(step, 'aria-hidden', 'true'); takeOutOfTabOrder(step); }
        if (step.matches('.call_progress, .call_end, .call_status_setup, .status_setup')) {
            setRole(step, 'status');
            setAttr(step, 'aria-live', 'polite');
        }
    }

    function repairContactWidgets() {
        all('.bs-popup-container, [id^="webcarePopup_"], [id^="webcareslotcontainer_"], [class*="cmec_windowBySideData"], #c2cForm')
            .forEach(function (widget) {
                if (widget.hasAttribute(CONTACT_MARK)) updateWidgetState(widget);
                else widget.setAttribute(CONTACT_MARK, 'true');
                var title = first('.bbo-title, .title_content_wrap .title, .cmec_content .title, .title', widget);
                if (title && hasText(title)) {
                    forceHeading(title, 2);
                    labelledBy(widget, title, 'qzo-bpi-contact-title');
                } else {
                    setLabel(widget, 'Painel de contacto Banco BPI');
                }
                updateWidgetState(widget);
                all('.byside_close, .bbo-c2c-close, .bwc_closeBySide, .cmec_close, [aria-label="Close"], [title="fechar"], [title="Fechar"]', widget)
                    .forEach(function (close) { makeButton(close, 'Fechar painel de contacto', false); forceLabel(close, 'Fechar painel de contacto'); });
                all('.fill_data, .call_fill_data, .call_progress, .call_end, .call_status_setup, .status_setup', widget).forEach(updateStepState);
                all('a.coremedia_logo, .coremedia_logo a, a[href*="coremedia"], a[title="Powered by Coremedia"]', widget).forEach(function (link) {
                    forceLabel(link, 'Powered by Coremedia');
                    treatLinkedImages(link);
                });
                all('img', widget).forEach(function (img) {
                    var alt = img.getAttribute('alt') || '';
                    if (/Success|success|Ícon|Icon/.test(alt) || (img.getAttribute('src') || '').indexOf('success_icon') >= 0) {
                        setAttr(img, 'alt', ''); setAttr(img, 'aria-hidden', 'true'); setAttr(img, 'role', 'presentation');
                    }
                });
            });
    }

    function repairNoise() {
        var loading = all('body *').filter(function (el) {
            return textOf(el) === 'Carregando' && isRendered(el) && !first('a, button, input, select, textarea', el);
        })[0];
        if (loading) setAttr(loading, 'aria-hidden', 'true');
        all('body *').forEach(function (el) {
            if (/^PR_WCS\d+_UCM\d+$/i.test(textOf(el)) && !first('a[href], button', el)) setAttr(el, 'aria-hidden', 'true');
        });
        all('.menu-mobile, .menu-mobile-items_container, .login-mobile, .login-mobile-content, .login-mobile-container, ' +
            '.dropdown-content, .dropdown-list, [class*="dropdown-content"], [class*="DropdownContent"]').forEach(function (panel) {
            if (!isRendered(panel)) {
                setAttr(panel, 'aria-hidden', 'true');
                takeOutOfTabOrder(panel);
            } else if (panel.getAttribute('aria-hidden') === 'true') {
                panel.removeAttribute('aria-hidden');
                restoreTabOrder(panel);
            }
        });
    }

    function appendNoticeBar() {
        if (document.getElementById(BAR_ID) || !document.body) return;
        var bar = document.createElement('div');
        var notice = 'Qzo Lexora is active. This page has been adapted to improve accessibility.';
        bar.id = BAR_ID;
        bar.setAttribute('role', 'note');
        bar.setAttribute('aria-label', notice);
        bar.textContent = notice;
        document.body.appendChild(bar);
    }

