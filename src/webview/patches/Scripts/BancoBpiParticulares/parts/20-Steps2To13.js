    // ---- Steps 2.. 13 -------------------------------------------------------------------------

    function ensureStyle() {
        var rules = '.' + SR_ONLY + '{position:absolute !important;width:1px !important;height:1px !important;' +
            'padding:0 !important;margin:-1px !important;overflow:hidden !important;clip:rect(0,0,0,0) !important;' +
            'white-space:nowrap !important;border:0 !important;}\n#' + BAR_ID + '{box-sizing:border-box !important;' +
            'width:100% !important;margin:32px 0 0 0 !important;padding:14px 18px !important;background:#ffeb3b !important;' +
            'color:#000 !important;font:700 16px Arial, sans-serif !important;text-align:center !important;' +
            'line-height:1.35 !important;border:0 !important;}';
        var style = document.getElementById(STYLE_ID);
        if (!style) {
            style = document.createElement('style');
            style.id = STYLE_ID;
            style.textContent = rules;
            (document.head || document.documentElement).appendChild(style);
        } else if (style.textContent.indexOf('#' + BAR_ID) < 0) {
            style.textContent += '\n' + rules;
        }
    }

    function repairLanguage() {
        var lang = document.documentElement.getAttribute('lang') || '';
        if (!/^pt(-|$)/i.test(lang)) setAttr(document.documentElement, 'lang', 'pt-PT');
    }

    function findMain() {
        var main = first('main, [role="main"], [id$="_wtMainContent"], [id*="_wtMainContent"]');
        if (main) return main;
        var anchor = findByText('a', 'Conheça, ainda vai A Tempo. Conteúdos sobre proteção, poupança e investimento. Saiba mais') ||
            findByText('*', 'Faça aqui a sua simulação') || findByText('*', 'Informação útil') || findByText('*', 'Eu quero');
        return anchor ? contentContainer(anchor) : null;
    }

    function repairMainAndSkipLink() {
        var main = findMain();
        if (main) {
            setRole(main, 'main');
            if (!main.id) main.id = 'conteudo-principal';
            if (!main.hasAttribute('tabindex')) main.setAttribute('tabindex', '-1');
        }
        var skip = first('a[href="#main"], a[href="#conteudo"], a[href="#conteudo-principal"]') || first('.skip-to-main-content-link');
        if (skip && main) {
            setAttr(skip, 'href', '#' + main.id);
            if (skip.textContent !== 'Saltar para o conteúdo principal') skip.textContent = 'Saltar para o conteúdo principal';
        }
    }

    function repairDocumentHeading() {
        if (!document.getElementById(HOME_HEADING_ID)) {
            var h1 = document.createElement('h1');
            h1.id = HOME_HEADING_ID;
            h1.className = SR_ONLY;
            h1.textContent = HOME_TEXT;
            var host = first('main, [role="main"]') || document.body;
            if (host) host.insertBefore(h1, host.firstChild);
        }
        all('h1').forEach(function (h) {
            if (h.id === HOME_HEADING_ID) return;
            var text = textOf(h);
            if (text && text !== HOME_TEXT) { setAttr(h, 'role', 'heading'); setAttr(h, 'aria-level', '2'); }
        });
    }

    var GROUP_HEADINGS = ['Dia-a-dia', 'Desfrutar a Vida', 'A Minha Casa', 'Dormir Tranquilo', 'Pensar no Futuro',
        'Faça aqui a sua simulação', 'Informação útil', 'Eu quero', 'Eu sou', 'Notícias', 'Contactos',
        'Informação Útil', 'Informação Legal'];

    function repairHeadings() {
        GROUP_HEADINGS.forEach(function (text) { forceHeading(findSmallestByText('*', text), 2); });
        all('.section-title, .fragment-title, .card-content_title, .card-title, .card__title, .news-title, .news__title, ' +
            '.bbo-title, .bs-popup-container .title, .bs-popup-container .bbo-title, .title_content_wrap .title, ' +
            '.cmec_content .title, .mobile-item__header-top_title, .footer__links-column > div:first-child, ' +
            '[class*="cmec_windowBySideData"] .title, [class*="cmec_windowBySideData"] .bbo-title').forEach(function (el) {
            if (isHeadingTag(el) || !hasText(el)) return;
            setAttr(el, 'role', 'heading');
            setAttr(el, 'aria-level', el.classList.contains('card-content_title') ? '3' : '2');
        });
        all('.footer__links-column').forEach(function (column) {
            var children = Array.prototype.slice.call(column.children);
            for (var i = 0; i < children.length; i++) {
                if (hasText(children[i]) && !first('a[href]', children[i])) {
                    setAttr(children[i], 'role', 'heading'); setAttr(children[i], 'aria-level', '2');
                    break;
                }
            }
        });
        all('.card, .card-content, .mobile-item, .news, .news-item, .fragment-card, [class*="Card"]').forEach(function (card) {
            var h = first('h1, h2, h3, h4, h5, h6, [role="heading"], .card-content_title, .card-title, .card__title, ' +
                '.mobile-item__header-top_title, .news-title, .news__title', card);
            if (h && hasText(h)) forceHeading(h, 3);
        });
        forceHeading(findSmallestByText('*', 'Notícias'), 2);
        all('h1, h2, h3, h4, h5, h6, [role="heading"]').forEach(function (h) {
            if (/^#*$/.test(textOf(h))) setAttr(h, 'aria-hidden', 'true');
        });
    }

    function repairLandmarks() {
        [['.header__bottom__menu', 'Navegação principal Banco BPI'], ['.header__menu-segmentos', 'Segmentos Banco BPI'],
            ['.header__menu-segmentos-bpi', 'Navegação institucional Banco BPI'], ['.menu-mobile', 'Menu móvel Banco BPI']]
            .forEach(function (pair) {
                all(pair[0]).forEach(function (el) { setRole(el, 'navigation'); setLabel(el, pair[1]); });
            });
        setRole(first('header, [role="banner"], .header__container'), 'banner');
        var footer = first('footer, [role="contentinfo"], .footer');
        if (!footer) footer = contentContainer(findContainingText('*', 'BANCO BPI, S.A.'));
        if (footer) { setRole(footer, 'contentinfo'); setLabel(footer, 'Rodapé Banco BPI'); }
        var highlight = findContainingText('a', 'Está na hora de vestir a camisola') || findContainingText('a', 'Cartões de Crédito');
        var carousel = contentContainer(highlight);
        if (carousel) {
            setRole(carousel, 'region'); setLabel(carousel, 'Destaques Banco BPI');
            setAttr(carousel, 'aria-roledescription', 'carousel');
        }
        [['Faça aqui a sua simulação', 'Simuladores'], ['Informação útil', 'Informação útil'], ['Eu quero', 'Ações frequentes'],
            ['Eu sou', 'Perfis de cliente'], ['Notícias', 'Notícias']].forEach(function (pair) {
            var heading = findByText('*', pair[0]);
            var container = contentContainer(heading);
            if (!container) return;
            setLabel(container, pair[1]);
            setRole(container, 'region');
            if (heading && !container.hasAttribute('aria-labelledby')) {
                labelledBy(container, heading, 'qzo-bpi-heading');
                removeAttr(container, 'aria-label');
            }
        });
        all('.fragment, .section, .tabs, [class*="Fragment"], [class*="Section"]').forEach(function (el) {
            if (el.hasAttribute('role')) return;
            if (all('a[href], button, [role="button"]', el).length < 2) return;
            var h = first('h1, h2, h3, [role="heading"], .section-title, .fragment-title', el);
            if (!h || !hasText(h)) return;
            setRole(el, 'region');
            labelledBy(el, h, 'qzo-bpi-region-heading');
        });
    }

    var TEXT_CONTROL_KINDS = 'button, a, [role="button"], [onclick], [tabindex], div, span';

    function repairButtonSemantics() {
        [['Menu', 'Abrir menu principal', true], ['Fechar', 'Fechar painel', false],
            ['Acesso', 'Abrir área de acesso ao BPI Net', true], ['Entrar', 'Entrar no BPI Net', false]].forEach(function (c) {
            var el = findSmallestByText(TEXT_CONTROL_KINDS, c[0]);
            if (el) makeButton(actionable(el), c[1], c[2]);
        });
        all('.dropdown-header, .select[role="button"], [class*="dropdown"][aria-haspopup]').forEach(function (el) {
            makeButton(el, textOf(el) || norm(el.getAttribute('aria-label')) || 'Abrir lista de opções', true);
        });
        var buttonTexts = /^((saiba|saber)\s+mais|entrar|acesso|menu|fechar|abrir conta|simular|contacte-me|pedir contacto|aderir)$/i;
        all('a[href]').forEach(function (link) {
            var parentClass = link.parentElement ? classOf(link.parentElement).toLowerCase() : '';
            if (!buttonTexts.test(textOf(link)) && !BUTTON_CLASS_WORDS.test(classOf(link).toLowerCase()) &&
                !BUTTON_CLASS_WORDS.test(parentClass)) return;
            forceLabel(link, contextualLabel(link));
            setAttr(link, 'role', 'button');
            setAttr(link, BUTTON_MARK, 'true');
        });
        [['.menu-mobile-acesso', '.menu-mobile, .menu-mobile-items_container, .menu-mobile-container', 'Abrir menu principal'],
            ['.login-mobile-acesso', '.login-mobile, .login-mobile-content, .login-mobile-container, .login-mobile-wrapper',
                'Abrir área de acesso ao BPI Net']].forEach(function (pair) {
            var panel = first(pair[1]);
            var shown = false;
            if (panel) {
                ensureId(panel, 'qzo-bpi-panel');
                shown = isRendered(panel);
                if (shown) removeAttr(panel, 'aria-hidden'); else setAttr(panel, 'aria-hidden', 'true');
            }
            all(pair[0]).forEach(function (opener) {
                makeButton(opener, pair[2], true);
                if (panel) {
                    setAttr(opener, 'aria-controls', panel.id);
                    setAttr(opener, 'aria-expanded', shown ? 'true' : 'false');
                }
            });
        });
        [['.menu-mobile-fechar', 'Fechar menu principal'], ['.login-mobile-fechar', 'Fechar área de acesso ao BPI Net'],
            ['.byside_close, .bbo-c2c-close, .bwc_closeBySide, .cmec_close', 'Fechar painel de contacto']].forEach(function (pair) {
            all(pair[0]).forEach(function (el) { makeButton(el, pair[1], false); forceLabel(el, pair[1]); });
        });
    }

    function isVisualButtonLink(link) {
        var buttonTexts = /^((saiba|saber)\s+mais|entrar|acesso|menu|fechar|abrir conta|simular|contacte-me|pedir contacto|aderir)$/i;
        var parentClass = link.parentElement ? classOf(link.parentElement).toLowerCase() : '';
        return buttonTexts.test(textOf(link)) || BUTTON_CLASS_WORDS.test(classOf(link).toLowerCase()) || BUTTON_CLASS_WORDS.test(parentClass);
    }

    function repairGenericControls() {
        var selector = 'a[href], div[onclick], span[onclick], li[onclick], [tabindex]:not([tabindex="-1"]), [role="button"], ' +
            '[class*="btn"], [class*="Btn"], [class*="button"], [class*="Button"], [class*="cta"], [class*="CTA"], ' +
            '[class*="action"], [class*="Action"], [class*="arrow"], [class*="Arrow"], [class*="close"], [class*="Close"]';
        all(selector).forEach(function (el) {
            if (!isRendered(el)) return;
            if (first('a[href], button, input, select, textarea, [role="button"], [role="link"], [role="tab"]', el)) return;
            var isLink = el.tagName === 'A' && el.hasAttribute('href');
            if (isLink) {
                var href = el.getAttribute('href') || '';
                if (!isVisualButtonLink(el) && !/^javascript:/i.test(href) && href !== '#') return;
            }
            var text = textOf(el);
            var label = '';
            if (text && text.length <= 90) label = READ_MORE.test(text) ? contextualLabel(el) : actionLinkLabel(text);
            else {
                var named = norm(el.getAttribute('aria-label')) || norm(el.getAttribute('title'));
                if (named) label = actionLinkLabel(named);
                else {
                    var cls = classOf(el).toLowerCase();
                    if (/next|forward/.test(cls)) label = 'Mostrar próximos itens';
                    else if (/prev|back/.test(cls)) label = 'Mostrar itens anteriores';
                    else if (/close|fechar/.test(cls)) label = 'Fechar';
                }
            }
            if (!label) return;
            if (isLink) makeActionLinkButton(el, label);
            else { makeButton(el, label, false); forceLabel(el, label); }
        });
    }

    function repairRepeatedControls() {
        [['Menu', 'Abrir menu principal'], ['Acesso', 'Abrir área de acesso ao BPI Net']].forEach(function (c) {
            var el = findSmallestByText(TEXT_CONTROL_KINDS, c[0]);
            if (el) makeButton(actionable(el), c[1], true);
        });
        all(TEXT_CONTROL_KINDS).forEach(function (el) {
            var named = (norm(el.getAttribute('aria-label')) || norm(el.getAttribute('title'))).toLowerCase();
            if (textOf(el) === 'Fechar' || named === 'close' || named === 'fechar') {
                var target = actionable(el);
                makeButton(target, 'Fechar painel', false);
                forceLabel(target, 'Fechar painel');
            }
        });
        all('a[href]').forEach(function (link) { if (textOf(link) === 'Abrir Conta') setLabel(link, 'Abrir conta no Banco BPI'); });
        var login = {
            'Entrar': ['Entrar no BPI Net', false, false],
            'Acesso': ['Abrir área de acesso ao BPI Net', true, false],
            'Recuperar Código': ['Recuperar código de acesso ao BPI Net', false, true],
            'Recuperar Código de Acesso': ['Recuperar código de acesso ao BPI Net', false, true],
            'Recuperar código': ['Recuperar código de acesso ao BPI Net', false, true],
            'Recomendações de Segurança': ['Abrir recomendações de segurança do BPI Net', false, true],
            'Recomendações de segurança': ['Abrir recomendações de segurança do BPI Net', false, true],
            'Entrar BPI Net Empresas': ['Entrar no BPI Net Empresas', false, true]
        };
        function applyLogin(el, entry) {
            var target = actionable(el);
            makeButton(target, entry[0], entry[1]);
            if (entry[2]) forceLabel(target, entry[0]);
        }
        var loginKinds = 'a, button, [onclick], [role="button"], [tabindex], div, span';
        all(loginKinds).forEach(function (el) {
            var entry = login[textOf(el)];
            if (entry) applyLogin(el, entry);
        });
        all('*').forEach(function (group) {
            var text = textOf(group);
            if (text.indexOf('Recuperar Código') < 0 || text.indexOf('Recomendações de Segurança') < 0) return;
            if (login[text]) return;
            var done = false;
            all('*', group).forEach(function (el) {
                var t = textOf(el);
                if (t === 'Recuperar Código' || t === 'Recuperar Código de Acesso' || t === 'Recomendações de Segurança') {
                    applyLogin(el, login[t]); done = true;
                }
            });
            if (!done && !first('a[href], button, input, select, textarea, [role="button"]', group)) {
                makeButton(group, 'Recuperar código de acesso e abrir recomendações de segurança do BPI Net', false);
            }
        });
        [['PT', 'Selecionar idioma português'], ['EN', 'Select English language'], ['ES', 'Seleccionar idioma español']]
            .forEach(function (pair) {
                all(TEXT_CONTROL_KINDS).forEach(function (el) {
                    if (textOf(el) !== pair[0]) return;
                    var target = actionable(el);
                    setLabel(target, pair[1]);
                    if (!target.hasAttribute('href')) makeButton(target, pair[1], false);
                    if (pair[0] === 'PT' && !target.hasAttribute('aria-current')) target.setAttribute('aria-current', 'true');
                });
            });
        var sizes = all(TEXT_CONTROL_KINDS).filter(function (el) { return textOf(el) === 'A'; });
        if (sizes.length >= 3) {
            ['Diminuir tamanho do texto', 'Repor tamanho do texto', 'Aumentar tamanho do texto'].forEach(function (label, i) {
                makeButton(actionable(sizes[i]), label, false);
            });
        }
        all('a[href], button, [role="button"]').forEach(function (el) {
            if (hasAccessibleName(el)) return;
            var img = all('img[alt]', el).filter(function (i) { return norm(i.getAttribute('alt')) !== ''; })[0];
            if (img) setLabel(el, norm(norm(img.getAttribute('alt')).replace(/^info:\s*/i, '')));
        });
    }

    function repairCompositeMobileControls() {
        [['.menu-mobile-acesso', 'Abrir menu principal', true], ['.menu-mobile-fechar', 'Fechar menu principal', false],
            ['.login-mobile-acesso', 'Abrir área de acesso ao BPI Net', true],
            ['.login-mobile-fechar', 'Fechar área de acesso ao BPI Net', false]].forEach(function (c) {
            all(c[0]).forEach(function (el) {
                makeButton(el, c[1], c[2]);
                all('[role="button"], [tabindex], [' + BUTTON_MARK + ']', el).forEach(function (inner) { clearPatchedButton(inner, false); });
            });
        });
    }

    function repairActionLinks() {
        all('a[href="#"][onclick], a[href^="javascript:" i]').forEach(function (link) {
            var text = textOf(link);
            if (text) makeActionLinkButton(link, actionLinkLabel(text));
        });
    }

    function cleanNestedInteractive() {
        all('a[href]').forEach(function (link) {
            all('[role="button"], [tabindex], [' + BUTTON_MARK + ']', link).forEach(function (el) { clearPatchedButton(el, true); });
        });
        all('.link[role="button"], .header__menu-extra-lang[role="button"], .dropdown[role="button"]').forEach(function (el) {
            if (first('a[href], .dropdown-header[role="button"]', el)) clearPatchedButton(el, false);
        });
        all('.dropdown-header').forEach(function (header) {
            all('[role="button"], [tabindex], [' + BUTTON_MARK + ']', header).forEach(function (el) {
                if (!el.classList.contains('dropdown-header')) clearPatchedButton(el, false);
            });
        });
    }

