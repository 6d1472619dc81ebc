; TITLE, SUBTITLE, SPACE, PAGE, EXPAND y NOEXPAND solo tocan el listado.
	list	p=12c509
	title	"Programa de prueba"
	subtitle "Primera parte"
	stitle	"Otra forma"
	space	3
	page
	expand
	noexpand
	nop
	space
	end
